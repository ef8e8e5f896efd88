#pragma once

#include "Fondation/Geometrie.hpp"

#include <QPointF>
#include <QRect>
#include <QRectF>

namespace Plateforme {

/// The one place that converts between Qt's global coordinates (top-left origin of the virtual desktop, y
/// downwards, device-independent pixels) and the application's screen points (origin at the bottom-left corner of
/// the primary screen, y upwards). One point is one device-independent pixel.
class EspaceEcran
{
public:
    /// `primaire`: the primary screen's geometry in Qt's global coordinates.
    explicit EspaceEcran(QRectF primaire) : gauche_(primaire.left()), bas_(primaire.top() + primaire.height()) {}

    /// Built from the primary screen of the running application; with no screen, a primary screen of height 0
    /// at Qt's origin.
    static EspaceEcran courant();

    Fondation::Rectangle depuisQt(const QRectF& r) const
    {
        return {r.x() - gauche_, bas_ - (r.y() + r.height()), r.width(), r.height()};
    }
    QRectF versQt(const Fondation::Rectangle& r) const
    {
        return {r.x + gauche_, bas_ - (r.y + r.hauteur), r.largeur, r.hauteur};
    }
    /// The same rectangle rounded for a window's geometry: its corners to the nearest pixel, halves away from 0.
    QRect versQtArrondi(const Fondation::Rectangle& r) const;

    Fondation::Point depuisQt(const QPointF& p) const { return {p.x() - gauche_, bas_ - p.y()}; }
    QPointF versQt(Fondation::Point p) const { return {p.x + gauche_, bas_ - p.y}; }

private:
    double gauche_;
    double bas_;
};

} // namespace Plateforme
