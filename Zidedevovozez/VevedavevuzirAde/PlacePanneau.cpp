/*
 * Computes the window's corner from plain values, with no state and no call to the window system,
 * and converts points between device pixels and Qt's units.
 */
#include "Zidedevovozez/VevedavevuzirAde/PlacePanneau.hpp"

#include <algorithm>
#include <cmath>

namespace Zidedevovozez::PlacePanneau {

// A 416-wide window on a 1920-wide zone starting at 0 gets x = 752.
QPoint auCentre(const QRect& zone, QSize taille)
{
    // Halves of odd differences round towards the zone's top left, as QRect::moveCenter does.
    return {zone.left() + std::max(0, (zone.width() - taille.width()) / 2),
            zone.top() + std::max(0, (zone.height() - taille.height()) / 2)};
}

QPoint auRetour(const std::optional<QPoint>& retenue, QSize taille, const std::vector<QRect>& zones,
                const QRect& principale)
{
    if (retenue) {
        const QRect fenetre(*retenue, taille);
        // One shared pixel is enough to keep the place, so a window partly off screen returns
        // there unchanged.
        if (std::any_of(zones.begin(), zones.end(), [&](const QRect& zone) { return zone.intersects(fenetre); }))
            return *retenue;
    }
    return auCentre(principale, taille);
}

namespace {

QPoint fois(QPoint point, double facteur)
{
    return {static_cast<int>(std::lround(point.x() * facteur)), static_cast<int>(std::lround(point.y() * facteur))};
}

// Keeps the division in `depuisLesPixels` valid: zero, negative, infinite and NaN ratios all give
// 1.
double ratioValable(double ratio)
{
    return ratio > 0 && std::isfinite(ratio) ? ratio : 1;
}

} // namespace

QPoint depuisLesPixels(QPoint pixels, double ratio)
{
    // Halves round away from zero, so 3 pixels at ratio 2 become 2, which converts back to 4.
    return fois(pixels, 1 / ratioValable(ratio));
}

QPoint versLesPixels(QPoint point, double ratio)
{
    return fois(point, ratioValable(ratio));
}

} // namespace Zidedevovozez::PlacePanneau
