#pragma once

#include <QPainterPath>
#include <QRectF>

namespace RozuriruveUI {

/// The eye of the happy mood: an open arch from the bottom-left to the bottom-right corner of a rectangle (y
/// downwards), whose top reaches 5 % of the height below the top edge. Meant to be stroked.
struct HappyEye
{
    static QPainterPath path(const QRectF& rect);
};

} // namespace RozuriruveUI
