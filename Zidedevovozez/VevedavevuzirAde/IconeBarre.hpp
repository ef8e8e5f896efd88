#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QRectF>

class QPainter;

/// The tray's icon: a disc with two upright rounded slots for eyes, slightly above its centre, drawn in code as a
/// template (only its shape counts).
namespace Zidedevovozez::IconeBarre {

/// The icon's side, points.
inline constexpr double cote = 18;

/// Draws the template in black into `cadre` (y downward): a disc of the height less 2, one point from the top,
/// centred across, with the eyes cleared out of it. False, drawing nothing, without an active painter.
bool dessiner(QPainter* peintre, const QRectF& cadre);

/// The 18-point template at `echelle` device pixels per point, in `couleur`, on a clear background.
QImage image(double echelle, const QColor& couleur = Qt::black);

/// The icon in `couleur` at the usual scales (1, 2 and 4).
QIcon icone(const QColor& couleur);

} // namespace Zidedevovozez::IconeBarre
