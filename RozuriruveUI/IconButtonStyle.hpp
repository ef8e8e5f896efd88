#pragma once

#include "RozuriruveUI/ButtonStyle.hpp"

#include <functional>
#include <memory>

namespace RozuriruveUI {

/// A small icon-only button, at least 26 × 26 points (plus 2 points each side), its icon in a tint; a capsule of
/// the panel colour shows behind it while the pointer is over it, and of the accent's wash while it is pressed
/// (pressed wins). Dims to 35 % when disabled and shrinks to 0.86 while pressed (not under reduced motion).
class IconButtonStyle : public ButtonStyle
{
public:
    /// The tint is read when painting, so that it follows the tokens and the appearance.
    explicit IconButtonStyle(std::function<Color()> tint) : tint_(std::move(tint)) {}

    /// Tinted with the text colour; the muted text colour; the danger colour.
    static std::shared_ptr<const ButtonStyle> icon();
    static std::shared_ptr<const ButtonStyle> iconMuted();
    static std::shared_ptr<const ButtonStyle> iconDanger();

    Color tint() const { return tint_(); }
    /// The capsule's fill for pressed and hovered levels: pressed over hovered over clear.
    static QColor fill(double pressed, double hovered, const QWidget& widget);

    QSizeF size(const ButtonLabel& label, const QWidget& widget) const override;
    void paint(QPainter& peintre, const QRectF& rect, const ButtonLabel& label, const ButtonState& state,
               const QWidget& widget) const override;
    double opacity(bool enabled) const override { return enabled ? 1 : 0.35; }
    double pressedScale(bool reduceMotion) const override { return reduceMotion ? 1 : 0.86; }
    bool tracksHover() const override { return true; }

    static constexpr double cote = 26;
    static constexpr double margeHorizontale = 2;

protected:
    /// Paints the icon in `couleur` over the capsule for `state`.
    void paintWith(QPainter& peintre, const QRectF& rect, const ButtonLabel& label, const ButtonState& state,
                   const QWidget& widget, const QColor& couleur) const;

private:
    std::function<Color()> tint_;
};

} // namespace RozuriruveUI
