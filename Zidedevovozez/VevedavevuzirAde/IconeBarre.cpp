#include "Zidedevovozez/VevedavevuzirAde/IconeBarre.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

namespace Zidedevovozez::IconeBarre {

bool dessiner(QPainter* peintre, const QRectF& cadre)
{
    if (peintre == nullptr || !peintre->isActive()) return false;
    const double d = cadre.height() - 2;
    const double x0 = (cadre.width() - d) * 0.5;
    const QRectF disque(cadre.x() + x0, cadre.y() + 1, d, d);
    peintre->save();
    peintre->setRenderHint(QPainter::Antialiasing);
    peintre->setPen(Qt::NoPen);
    peintre->setBrush(Qt::black);
    peintre->drawEllipse(disque);

    // The eyes, in the proportions of the mascot's own face (a 206-unit body), a little larger to read at 18.
    const double w = d * 25 / 206 * 1.25;
    const double h = d * 47.5 / 206 * 1.2;
    const double g = d * 12.5 / 206 * 1.25;
    const double dy = -0.05 * d;
    peintre->setCompositionMode(QPainter::CompositionMode_Clear);
    const double y = disque.center().y() + dy - h / 2;
    for (const double x : {disque.center().x() - g / 2 - w, disque.center().x() + g / 2}) {
        QPainterPath oeil;
        oeil.setFillRule(Qt::WindingFill);
        oeil.addRoundedRect(QRectF(x, y, w, h), w / 2, w / 2);
        peintre->drawPath(oeil);
    }
    peintre->restore();
    return true;
}

QImage image(double echelle, const QColor& couleur)
{
    const int pixels = static_cast<int>(std::lround(cote * echelle));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(echelle);
    QPainter peintre(&image);
    dessiner(&peintre, QRectF(0, 0, cote, cote));
    // A template takes the colour of where it stands: its shape is kept, its colour replaced.
    peintre.setCompositionMode(QPainter::CompositionMode_SourceIn);
    peintre.fillRect(QRectF(0, 0, cote, cote), couleur);
    return image;
}

QIcon icone(const QColor& couleur)
{
    QIcon icone;
    for (const double echelle : {1.0, 2.0, 4.0})
        icone.addPixmap(QPixmap::fromImage(image(echelle, couleur)));
    return icone;
}

} // namespace Zidedevovozez::IconeBarre
