/*
 * Composes a sky and its clouds, either straight into a painter or into a kept picture. The
 * picture path compares a key of all its inputs with the last one and, when they differ, runs the
 * direct path on a fresh image.
 */
#include "RozuriruveReverie/ImageCiel.hpp"

#include "RozuriruveUI/Flou.hpp"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace RozuriruveReverie {

namespace {

constexpr double opaciteNuageJour = 0.72;
constexpr double opaciteNuageNuit = 0.05;
constexpr double opaciteSecondNuage = 0.85;
} // namespace

std::array<ImageCiel::Nuage, 2> ImageCiel::nuages(QSizeF taille, bool sombre)
{
    const double w = taille.width(), h = taille.height();
    const double opacite = sombre ? opaciteNuageNuit : opaciteNuageJour;
    auto centre = [](QPointF c, double largeur, double hauteur) {
        return QRectF(c.x() - largeur / 2, c.y() - hauteur / 2, largeur, hauteur);
    };
    // In a view of 1000 by 600 the first cloud spans x from -60 to 340 and y from -40 to 110, and
    // the second x from 500 to 840 and y from 530 to 660. By day the second has an opacity of 0.72
    // * 0.85 = 0.612.
    return {{{centre({0.2 * w - 60, 35}, 0.4 * w, 150), 28, opacite},
             {centre({0.67 * w, h - 5}, 0.34 * w, 130), 30, opacite * opaciteSecondNuage}}};
}

void ImageCiel::peindre(QPainter& peintre, const QRectF& rect, const Ciel& ciel, bool sombre, bool avecNuages)
{
    if (rect.isEmpty()) return;
    peintre.save();
    // Clouds and their blur reach past the rectangle, so they are cut here, within the clip the
    // caller had already set.
    peintre.setClipRect(rect, Qt::IntersectClip);
    if (sombre)
        ciel.peindreNuit(peintre, rect);
    else
        ciel.peindreJour(peintre, rect);
    if (avecNuages) {
        for (const Nuage& nuage : nuages(rect.size(), sombre)) {
            QPainterPath ellipse;
            ellipse.addEllipse(nuage.cadre.translated(rect.topLeft()));
            RozuriruveUI::peindreFlou(peintre, ellipse, QColor::fromRgbF(1, 1, 1, static_cast<float>(nuage.opacite)),
                                      nuage.flou);
        }
    }
    peintre.restore();
}

const QImage& ImageCiel::image(QSizeF taille, double ratio, const Ciel& ciel, bool sombre, bool avecNuages)
{
    Cle cle{taille, ratio, ciel, sombre, avecNuages};
    // Skies compare without their flat colour, so changing that alone keeps the picture. The
    // reference returned is to the member, whose content the next call may replace.
    if (cle_ && *cle_ == cle) return image_;
    cle_ = std::move(cle);
    ++rendus_;
    // Rounded up so that a part pixel is still covered: 100.5 points at ratio 1.5 make 151 pixels.
    const QSize pixels(static_cast<int>(std::ceil(taille.width() * ratio)),
                       static_cast<int>(std::ceil(taille.height() * ratio)));
    if (pixels.isEmpty()) {
        image_ = QImage();
        return image_;
    }
    image_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    image_.setDevicePixelRatio(ratio);
    // A new image holds undefined pixels, and a sky without colours would leave them showing.
    image_.fill(Qt::transparent);
    QPainter peintre(&image_);
    peintre.setRenderHint(QPainter::Antialiasing);
    peindre(peintre, QRectF(QPointF(0, 0), taille), ciel, sombre, avecNuages);
    return image_;
}

} // namespace RozuriruveReverie
