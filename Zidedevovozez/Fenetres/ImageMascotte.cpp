#include "Zidedevovozez/Fenetres/ImageMascotte.hpp"

#include "Zidedevovozez/Fenetres/Couleurs.hpp"
#include "Zidedevovozez/Fenetres/GeometrieMascotte.hpp"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <deque>
#include <mutex>
#include <utility>

namespace Zidedevovozez {

namespace {

constexpr double opaciteOmbre = 0.3;
constexpr double opaciteReflet = 0.7;
/// Where the highlight sits in the body's bounds, as fractions of its width and height.
constexpr double refletX = 0.62;
constexpr double refletY = 0.22;

QPointF qt(V2 v)
{
    return {v.x, v.y};
}
QRectF qt(const Fondation::Rectangle& r)
{
    return {r.x, r.y, r.largeur, r.hauteur};
}

/// The body's colours over bounds of `taille` pixels: the three-colour gradient from the top-left corner to the
/// bottom-right one, and the white highlight over it.
QImage peindreCouleurs(QSize taille)
{
    using namespace Couleurs;
    QImage image(taille, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter peintre(&image);
    const QRectF r(QPointF(0, 0), QSizeF(taille));
    QLinearGradient degrade(r.topLeft(), r.bottomRight());
    degrade.setColorAt(arretBleu, Couleurs::qt(bleu));
    degrade.setColorAt(arretLavande, Couleurs::qt(lavande));
    degrade.setColorAt(arretPeche, Couleurs::qt(peche));
    peintre.fillRect(r, degrade);
    QRadialGradient reflet(QPointF(r.left() + refletX * r.width(), r.top() + refletY * r.height()),
                           std::max(r.width(), r.height()) / 2);
    reflet.setColorAt(0, QColor::fromRgbF(1, 1, 1, opaciteReflet));
    reflet.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0));
    peintre.fillRect(r, reflet);
    return image;
}

/// The body's colours for bounds of `taille` pixels, kept for the last few sizes: the bounds change little from
/// a frame to the next, and not at all while the mascot sleeps, and two gradients cost several times the solid
/// fill and the blit that lay the kept colours into the body. Safe from any thread (views draw on Qt's pool).
QImage couleursDuCorps(QSize taille)
{
    constexpr std::size_t tailles = 16;
    static std::mutex verrou;
    static std::deque<std::pair<QSize, QImage>> gardees;
    {
        std::lock_guard garde(verrou);
        for (const auto& [cle, image] : gardees)
            if (cle == taille) return image;
    }
    QImage image = peindreCouleurs(taille);
    std::lock_guard garde(verrou);
    gardees.emplace_front(taille, image);
    if (gardees.size() > tailles) gardees.pop_back();
    return image;
}

} // namespace

ImageMascotte::ImageMascotte(const Mascotte& mascotte, QWidget* parent) : QWidget(parent), mascotte_(mascotte)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void ImageMascotte::dessiner(const Mascotte& mascotte, QPainter& peintre, QSizeF taille)
{
    const GeometrieMascotte g = GeometrieMascotte::calculer(mascotte, taille.width(), taille.height());
    dessinerCorps(g, peintre);
    dessinerYeux(g, peintre);
}

void ImageMascotte::dessinerCorps(const GeometrieMascotte& g, QPainter& peintre)
{
    using namespace Couleurs;
    peintre.save();
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setPen(Qt::NoPen);

    peintre.setBrush(Couleurs::qt(bleu, opaciteOmbre));
    peintre.drawEllipse(qt(g.ombre));

    const QPainterPath corps = contour(g);
    // The body's colours, over its bounds in whole pixels, are laid into its outline: the outline is filled
    // opaque in a layer, the colours kept in (so the highlight never spills outside the body), and the layer
    // drawn.
    const QRect bornes = corps.boundingRect().toAlignedRect();
    if (!bornes.isEmpty()) {
        const double ratio = peintre.device() != nullptr ? peintre.device()->devicePixelRatioF() : 1;
        QImage couche(bornes.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        couche.setDevicePixelRatio(ratio);
        couche.fill(Qt::transparent);
        {
            QPainter p(&couche);
            p.setRenderHint(QPainter::Antialiasing);
            p.fillPath(corps.translated(-bornes.topLeft()), Qt::black);
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            QImage couleurs = couleursDuCorps(couche.size());
            couleurs.setDevicePixelRatio(ratio);
            p.drawImage(QPointF(0, 0), couleurs);
        }
        peintre.drawImage(QPointF(bornes.topLeft()), couche);
    }
    peintre.restore();
}

void ImageMascotte::dessinerYeux(const GeometrieMascotte& g, QPainter& peintre)
{
    peintre.save();
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setPen(Qt::NoPen);
    peintre.setBrush(Couleurs::qt(Couleurs::yeux));
    for (const auto* oeil : {&g.oeilGauche, &g.oeilDroit})
        peintre.drawRoundedRect(qt(oeil->cadre), oeil->rayon, oeil->rayon);
    peintre.restore();
}

QPainterPath ImageMascotte::contour(const GeometrieMascotte& g)
{
    QPainterPath corps(qt(g.depart));
    for (const auto& courbe : g.corps)
        corps.cubicTo(qt(courbe.controle1), qt(courbe.controle2), qt(courbe.fin));
    corps.closeSubpath();
    corps.setFillRule(Qt::WindingFill);
    return corps;
}

void ImageMascotte::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    dessiner(mascotte_, peintre, QSizeF(size()));
}

} // namespace Zidedevovozez
