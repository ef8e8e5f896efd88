/*
 * Builds the arch as a single quadratic curve with its control point far above the rectangle.
 */
#include "RozuriruveUI/HappyEye.hpp"

namespace RozuriruveUI {

QPainterPath HappyEye::path(const QRectF& r)
{
    QPainterPath chemin;
    chemin.moveTo(r.left(), r.bottom());
    // Such a curve climbs halfway to its control point: for a height of 100, the point is 190
    // above the base and the top is at 95.
    chemin.quadTo(QPointF(r.center().x(), r.top() - 0.9 * r.height()), QPointF(r.right(), r.bottom()));
    return chemin;
}

} // namespace RozuriruveUI
