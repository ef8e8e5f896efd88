#pragma once

#include <QPainterPath>
#include <QRectF>

namespace RozuriruveUI {

/// The eye of the love mood: a heart fitted to a rectangle (y downwards), its tip at the middle of the bottom
/// edge and its two lobes reaching the top edge at a quarter and three quarters of the width.
struct HeartEye
{
    static QPainterPath path(const QRectF& rect);
};

} // namespace RozuriruveUI
