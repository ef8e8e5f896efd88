#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>
#include <vector>

namespace Zidedevovozez {

/// Where the main window stands: the top left corner of its content (the window manager's frame around it is the
/// manager's), in Qt's device-independent pixels. The window keeps that corner itself from one showing to the next,
/// instead of the place Qt last heard of: a window manager that lets go of a hidden window leaves it where its frame
/// stood, or at the screen's corner, and Qt takes that for the window's place.
namespace PlacePanneau {

/// The corner that centres a window of `taille` on `zone` (a screen's part free of the desktop's bars); a window
/// larger than the zone starts at the zone's top or left edge rather than beyond it.
QPoint auCentre(const QRect& zone, QSize taille);

/// Where a window of `taille` shows again: at `retenue`, the corner it had when it was hidden, while the window
/// there still overlaps one of `zones` (the screens' free parts); centred on `principale` (the primary screen's
/// free part) the first time, or when the screen it stood on is gone.
QPoint auRetour(const std::optional<QPoint>& retenue, QSize taille, const std::vector<QRect>& zones,
                const QRect& principale);

/// A point the X server gives in device pixels, in device-independent pixels at the ratio `ratio` (1 when it is
/// not a positive number), rounded to the nearest.
QPoint depuisLesPixels(QPoint pixels, double ratio);

/// The reverse: a point in device-independent pixels, in device pixels at the ratio `ratio`, rounded.
QPoint versLesPixels(QPoint point, double ratio);

} // namespace PlacePanneau

} // namespace Zidedevovozez
