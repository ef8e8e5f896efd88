#pragma once

#include "tokens/ThemedColor.hpp"

#include <QColor>

class QWidget;

namespace RozuriruveUI {

/// A colour that follows the appearance: it keeps its light and dark pair and picks a side each time it is
/// resolved, for the widget it is drawn in (a forced-dark scope up that widget's tree, else the application's
/// appearance). Views resolve their colours at painting time, so an appearance switch only needs a repaint.
///
/// The statics read their token at the moment of the call: a change of palette or override reaches the colours
/// built after it.
class Color
{
public:
    explicit Color(Tokens::ThemedColor paire) : paire_(paire) {}

    /// The side for `widget` (null: the application's appearance).
    QColor resoudre(const QWidget* widget) const;
    QColor pour(bool sombre) const;
    const Tokens::ThemedColor& paire() const { return paire_; }
    /// The same colour with its alpha multiplied by `opacite` on both sides.
    Color opacite(double opacite) const;

    static Color canvas();
    static Color panel();
    static Color surface();
    static Color ink();
    static Color inkMuted();
    static Color hairline();
    static Color ctaFill();
    static Color ctaText();
    static Color brandAccent();
    static Color accentWash();
    static Color glow();
    static Color deep();
    static Color midnight();
    static Color danger();
    static Color recording();
    static Color creamCard();
    static Color blushCard();
    static Color success();
    static Color attention();
    static Color cloud();
    static Color onPastel();

    friend bool operator==(const Color&, const Color&) = default;

private:
    Tokens::ThemedColor paire_;
};

/// A token colour as a Qt colour (sRGB, with its alpha).
QColor couleurQt(const Tokens::RGB& rgb);

} // namespace RozuriruveUI
