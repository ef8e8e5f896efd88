#include "RozuriruveUI/HeartEye.hpp"

namespace RozuriruveUI {

namespace {

/// A circular arc from `debut` to `fin` degrees, measured from +x towards +y (downwards) and run through
/// increasing angles, joined to the current point by a straight line. Qt measures its angles the other way.
void arc(QPainterPath& chemin, QPointF centre, double rayon, double debut, double fin)
{
    double balayage = fin - debut;
    while (balayage <= 0)
        balayage += 360;
    chemin.arcTo(QRectF(centre.x() - rayon, centre.y() - rayon, 2 * rayon, 2 * rayon), -debut, -balayage);
}

} // namespace

QPainterPath HeartEye::path(const QRectF& r)
{
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    QPainterPath chemin;
    chemin.moveTo(x + 0.5 * w, y + h);
    chemin.cubicTo(x + 0.32 * w, y + 0.82 * h, x, y + 0.6 * h, x, y + 0.32 * h);
    arc(chemin, {x + 0.25 * w, y + 0.28 * h}, 0.25 * w, 170, 0);
    arc(chemin, {x + 0.75 * w, y + 0.28 * h}, 0.25 * w, 180, 10);
    chemin.cubicTo(x + w, y + 0.6 * h, x + 0.68 * w, y + 0.82 * h, x + 0.5 * w, y + h);
    chemin.closeSubpath();
    return chemin;
}

} // namespace RozuriruveUI
