#pragma once

#include "Zidedevovozez/Fenetres/Couleurs.hpp"
#include "Zidedevovozez/Mascotte/VueGenie.hpp"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>
#include <algorithm>
#include <numbers>

/// What every drawing of the genie drop shares, whether it paints the drop at once or through layers: the state
/// shown at a time, its outline, when the picture and the jelly show, and the jelly's gradient. Coordinates are
/// the overlay's points with y up, as in the timeline.
namespace Zidedevovozez::GeleeGenie {

/// The picture shows while the jelly is below `pleine`, the jelly while it is above `nulle`.
inline constexpr double pleine = 0.999;
inline constexpr double nulle = 0.001;
/// The jelly's gradient overflows the outline by this much on every side, so that its ends never show.
inline constexpr double debord = 2;

inline double degres(double radians)
{
    return radians * 180 / std::numbers::pi;
}

/// The sampled state shown at `temps` seconds (the first before the start, the last after the end). The
/// timeline must not be empty.
inline const VueGenie::Etat& etatA(const VueGenie& modele, double temps)
{
    const auto n = static_cast<long>(modele.etats.size());
    const long i = std::min(n - 1, std::max(0L, static_cast<long>(temps * VueGenie::echantillonsParSeconde)));
    return modele.etats[static_cast<std::size_t>(i)];
}

/// The state's outline as a closed polygon.
inline QPolygonF contour(const VueGenie::Etat& etat)
{
    QPolygonF polygone;
    const VueGenie::Contour points = VueGenie::chemin(etat);
    polygone.reserve(static_cast<int>(points.size()));
    for (const V2& p : points)
        polygone << QPointF(p.x, p.y);
    return polygone;
}

/// The outline as a path to clip or mask with.
inline QPainterPath chemin(const QPolygonF& contour)
{
    QPainterPath c;
    c.addPolygon(contour);
    c.closeSubpath();
    c.setFillRule(Qt::WindingFill);
    return c;
}

/// Where the window's picture goes for a state: its rectangle `taille` centred on the drop, lengthened by
/// 1 + `etirement` along the motion and narrowed by as much across it.
inline QTransform etirement(const VueGenie::Etat& e)
{
    const double k = 1 + e.etirement;
    QTransform t;
    t.translate(e.centre.x, e.centre.y);
    t.rotate(degres(e.angle));
    t.scale(k, 1 / k);
    t.rotate(-degres(e.angle));
    return t;
}
inline QRectF rectImage(const VueGenie::Etat& e)
{
    return QRectF(-e.taille.largeur / 2, -e.taille.hauteur / 2, e.taille.largeur, e.taille.hauteur);
}

/// Under reduce motion the picture only fades in place: its opacity at `temps` (in for a pour out, out for a
/// pour in).
inline double fondu(const VueGenie& modele, double temps)
{
    const double f = std::clamp(modele.duree > 0 ? temps / modele.duree : 1.0, 0.0, 1.0);
    return modele.sortie ? f : 1 - f;
}

/// The rectangle the jelly fills for an outline's bounds.
inline QRectF rectGelee(const QRectF& bornes)
{
    return bornes.adjusted(-debord, -debord, debord, debord);
}

/// The jelly's gradient over `rect`: the mascot's colours from the top-left corner on screen to the bottom-right
/// one (y is up here).
inline QLinearGradient degrade(const QRectF& rect)
{
    using namespace Couleurs;
    QLinearGradient d(QPointF(rect.left(), rect.bottom()), QPointF(rect.right(), rect.top()));
    d.setColorAt(arretBleu, Couleurs::qt(bleu));
    d.setColorAt(arretLavande, Couleurs::qt(lavande));
    d.setColorAt(arretPeche, Couleurs::qt(peche));
    return d;
}

} // namespace Zidedevovozez::GeleeGenie
