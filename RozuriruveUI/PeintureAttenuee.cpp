/*
 * Fades a drawing as a whole: it is painted at its own strength into an off-screen image, which is
 * then drawn once at the reduced opacity.
 */
#include "RozuriruveUI/PeintureAttenuee.hpp"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <cmath>

namespace RozuriruveUI {

void peindreAttenue(QPainter& peintre, const QRectF& zone, double opacite,
                    const std::function<void(QPainter&)>& peindre)
{
    if (opacite >= 1) {
        peindre(peintre);
        return;
    }
    const double ratio = peintre.device() != nullptr ? peintre.device()->devicePixelRatioF() : 1.0;
    // Rounded up to whole device pixels so that no fractional edge is cut: 10.5 wide at ratio 1.5
    // is 15.75, hence 16.
    QImage calque(
        QSize(static_cast<int>(std::ceil(zone.width() * ratio)), static_cast<int>(std::ceil(zone.height() * ratio))),
        QImage::Format_ARGB32_Premultiplied);
    calque.setDevicePixelRatio(ratio);
    calque.fill(Qt::transparent);
    {
        QPainter p(&calque);
        p.setRenderHints(peintre.renderHints());
        p.translate(-zone.topLeft());
        peindre(p);
    }
    peintre.save();
    peintre.setOpacity(peintre.opacity() * opacite);
    peintre.drawImage(zone.topLeft(), calque);
    peintre.restore();
}

} // namespace RozuriruveUI
