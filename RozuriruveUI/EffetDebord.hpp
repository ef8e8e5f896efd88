#pragma once

#include <QGraphicsEffect>
#include <QMarginsF>
#include <QTransform>
#include <functional>

namespace RozuriruveUI {

/// Lets a widget draw past its own rectangle, as a shadow, a press scale above 1 or a jump does, without taking
/// that room in the layout. The drawing stays inside the parent widget.
///
/// With a painter function, the effect calls it in place of the widget's own painting (the widget then paints
/// nothing itself, and has no children to show). Without one, it draws the widget and its children from a
/// picture, moved, scaled and faded by `setPresentation`. Owned by its widget (`QWidget::setGraphicsEffect`).
class EffetDebord : public QGraphicsEffect
{
public:
    using Peintre = std::function<void(QPainter&)>;

    explicit EffetDebord(QMarginsF debord = {}, Peintre peintre = {});

    /// How far the drawing may reach past each edge, in points.
    void setDebord(QMarginsF debord);
    QMarginsF debord() const { return debord_; }

    /// For the picture mode: the transform applied to the widget's picture (in its own coordinates) and its
    /// opacity. The identity and 1 draw the widget as it stands.
    void setPresentation(const QTransform& transformation, double opacite);

protected:
    QRectF boundingRectFor(const QRectF& rect) const override;
    void draw(QPainter* peintre) override;

private:
    QMarginsF debord_;
    Peintre peintre_;
    QTransform transformation_;
    double opacite_ = 1;
};

} // namespace RozuriruveUI
