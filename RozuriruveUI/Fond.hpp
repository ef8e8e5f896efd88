#pragma once

#include "RozuriruveUI/Color.hpp"

#include <QObject>
#include <functional>

class QWidget;

namespace RozuriruveUI {

/// Paints a widget's background, before the widget paints itself: a colour resolved at each paint for that widget
/// (so it follows the appearance and the tokens), in a rounded rectangle of `rayon` (0: the whole rectangle),
/// outlined, when a border is given, with 1 point of it inside the edge. Owned by the widget it paints.
class Fond : public QObject
{
    Q_OBJECT

public:
    using Source = std::function<Color()>;

    /// Gives `widget` this background (replacing one set before).
    static Fond* poser(QWidget& widget, Source couleur, double rayon, Source bord = {});

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    Fond(QWidget& widget, Source couleur, double rayon, Source bord);
    Source couleur_;
    double rayon_;
    Source bord_;
};

} // namespace RozuriruveUI
