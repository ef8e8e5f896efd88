/*
 * Finds a view's own outline by a runtime cast, so callers can pass a plain widget.
 */
#include "RozuriruveUI/Silhouette.hpp"

#include <QWidget>

namespace RozuriruveUI {

QPainterPath silhouetteDe(const QWidget& vue)
{
    if (const auto* forme = dynamic_cast<const Silhouette*>(&vue)) return forme->silhouette();
    QPainterPath rectangle;
    rectangle.addRect(QRectF(vue.rect()));
    return rectangle;
}

} // namespace RozuriruveUI
