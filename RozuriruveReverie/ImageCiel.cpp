#include "RozuriruveReverie/ImageCiel.hpp"

#include "RozuriruveUI/Flou.hpp"

#include <QPainter>
#include <cmath>

namespace RozuriruveReverie {

namespace {

constexpr double opaciteNuageJour = 0.72;
constexpr double opaciteNuageNuit = 0.05;
constexpr double opaciteSecondNuage = 0.85;
/// A Gaussian reaches this many standard deviations before nothing is left of it.
constexpr double etendueFlou = 3;
/// Clouds are blurred at this many standard deviations per pixel at most: their blur is wide and smooth, so a
/// coarser picture looks the same once scaled up, at a small part of the cost.
constexpr double flouParPixel = 6;

void peindreNuage(QPainter& peintre, const ImageCiel::Nuage& nuage, double ratio)
{
    const double marge = etendueFlou * nuage.flou;
    const QRectF zone = nuage.cadre.adjusted(-marge, -marge, marge, marge);
    const double echelle = std::min(ratio, flouParPixel / nuage.flou);
    QImage calque(QSize(static_cast<int>(std::ceil(zone.width() * echelle)),
                        static_cast<int>(std::ceil(zone.height() * echelle))),
                  QImage::Format_ARGB32_Premultiplied);
    calque.fill(Qt::transparent);
    {
        QPainter p(&calque);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(echelle, echelle);
        p.translate(-zone.topLeft());
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgbF(1, 1, 1, static_cast<float>(nuage.opacite)));
        p.drawEllipse(nuage.cadre);
    }
    RozuriruveUI::flouGaussien(calque, nuage.flou * echelle);
    peintre.save();
    peintre.setRenderHint(QPainter::SmoothPixmapTransform);
    peintre.drawImage(zone, calque);
    peintre.restore();
}

} // namespace

std::array<ImageCiel::Nuage, 2> ImageCiel::nuages(QSizeF taille, bool sombre)
{
    const double w = taille.width(), h = taille.height();
    const double opacite = sombre ? opaciteNuageNuit : opaciteNuageJour;
    auto centre = [](QPointF c, double largeur, double hauteur) {
        return QRectF(c.x() - largeur / 2, c.y() - hauteur / 2, largeur, hauteur);
    };
    return {{{centre({0.2 * w - 60, 35}, 0.4 * w, 150), 28, opacite},
             {centre({0.67 * w, h - 5}, 0.34 * w, 130), 30, opacite * opaciteSecondNuage}}};
}

void ImageCiel::peindre(QPainter& peintre, const QRectF& rect, const Ciel& ciel, bool sombre, bool avecNuages)
{
    if (rect.isEmpty()) return;
    peintre.save();
    peintre.setClipRect(rect, Qt::IntersectClip);
    if (sombre)
        ciel.peindreNuit(peintre, rect);
    else
        ciel.peindreJour(peintre, rect);
    if (avecNuages) {
        const double ratio = peintre.device() != nullptr ? peintre.device()->devicePixelRatioF() : 1.0;
        for (Nuage nuage : nuages(rect.size(), sombre)) {
            nuage.cadre.translate(rect.topLeft());
            peindreNuage(peintre, nuage, ratio);
        }
    }
    peintre.restore();
}

const QImage& ImageCiel::image(QSizeF taille, double ratio, const Ciel& ciel, bool sombre, bool avecNuages)
{
    Cle cle{taille, ratio, ciel, sombre, avecNuages};
    if (cle_ && *cle_ == cle) return image_;
    cle_ = std::move(cle);
    ++rendus_;
    const QSize pixels(static_cast<int>(std::ceil(taille.width() * ratio)),
                       static_cast<int>(std::ceil(taille.height() * ratio)));
    if (pixels.isEmpty()) {
        image_ = QImage();
        return image_;
    }
    image_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    image_.setDevicePixelRatio(ratio);
    image_.fill(Qt::transparent);
    QPainter peintre(&image_);
    peintre.setRenderHint(QPainter::Antialiasing);
    peindre(peintre, QRectF(QPointF(0, 0), taille), ciel, sombre, avecNuages);
    return image_;
}

} // namespace RozuriruveReverie
