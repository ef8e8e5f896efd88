#include "Zidedevovozez/Fenetres/ImageMascotte.hpp"

#include "Zidedevovozez/Fenetres/Couleurs.hpp"
#include "Zidedevovozez/Fenetres/GeometrieMascotte.hpp"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>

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

} // namespace

ImageMascotte::ImageMascotte(const Mascotte& mascotte, QWidget* parent) : QWidget(parent), mascotte_(mascotte)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void ImageMascotte::dessiner(const Mascotte& mascotte, QPainter& peintre, QSizeF taille)
{
    using namespace Couleurs;
    const GeometrieMascotte g = GeometrieMascotte::calculer(mascotte, taille.width(), taille.height());
    peintre.save();
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setPen(Qt::NoPen);

    peintre.setBrush(Couleurs::qt(bleu, opaciteOmbre));
    peintre.drawEllipse(qt(g.ombre));

    QPainterPath corps(qt(g.depart));
    for (const auto& courbe : g.corps)
        corps.cubicTo(qt(courbe.controle1), qt(courbe.controle2), qt(courbe.fin));
    corps.closeSubpath();
    corps.setFillRule(Qt::WindingFill);
    const QRectF r = corps.boundingRect();

    QLinearGradient degrade(r.topLeft(), r.bottomRight());
    degrade.setColorAt(arretBleu, Couleurs::qt(bleu));
    degrade.setColorAt(arretLavande, Couleurs::qt(lavande));
    degrade.setColorAt(arretPeche, Couleurs::qt(peche));
    peintre.fillPath(corps, degrade);

    // Filling the body's own path keeps the highlight inside the body.
    QRadialGradient reflet(QPointF(r.left() + refletX * r.width(), r.top() + refletY * r.height()),
                           std::max(r.width(), r.height()) / 2);
    reflet.setColorAt(0, QColor::fromRgbF(1, 1, 1, opaciteReflet));
    reflet.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0));
    peintre.fillPath(corps, reflet);

    peintre.setBrush(Couleurs::qt(yeux));
    for (const auto* oeil : {&g.oeilGauche, &g.oeilDroit})
        peintre.drawRoundedRect(qt(oeil->cadre), oeil->rayon, oeil->rayon);
    peintre.restore();
}

void ImageMascotte::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    dessiner(mascotte_, peintre, QSizeF(size()));
}

} // namespace Zidedevovozez
