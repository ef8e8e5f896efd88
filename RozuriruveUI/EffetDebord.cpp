#include "RozuriruveUI/EffetDebord.hpp"

#include <QPainter>

namespace RozuriruveUI {

EffetDebord::EffetDebord(QMarginsF debord, Peintre peintre) : debord_(debord), peintre_(std::move(peintre))
{}

void EffetDebord::setDebord(QMarginsF debord)
{
    if (debord == debord_) return;
    debord_ = debord;
    updateBoundingRect();
}

void EffetDebord::setPresentation(const QTransform& transformation, double opacite)
{
    if (transformation == transformation_ && opacite == opacite_) return;
    transformation_ = transformation;
    opacite_ = opacite;
    update();
}

QRectF EffetDebord::boundingRectFor(const QRectF& rect) const
{
    return rect.marginsAdded(debord_);
}

void EffetDebord::draw(QPainter* peintre)
{
    if (peintre_) {
        peintre->save();
        peintre_(*peintre);
        peintre->restore();
        return;
    }
    if (!(opacite_ > 0)) return;
    // Always through a picture: children of the widget may carry effects of their own, and Qt cannot draw those
    // straight through the painter of another effect (two painters would be open on one device at once).
    QPoint decalage;
    const QPixmap image = sourcePixmap(Qt::LogicalCoordinates, &decalage, QGraphicsEffect::PadToEffectiveBoundingRect);
    if (image.isNull()) return;
    peintre->save();
    peintre->setRenderHint(QPainter::SmoothPixmapTransform);
    peintre->setOpacity(peintre->opacity() * std::min(opacite_, 1.0));
    peintre->setTransform(transformation_, true);
    peintre->drawPixmap(decalage, image);
    peintre->restore();
}

} // namespace RozuriruveUI
