#include "Zidedevovozez/Fenetres/CalquesGenie.hpp"

#include "Zidedevovozez/Fenetres/Couleurs.hpp"

#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace Zidedevovozez {

namespace {

/// The same thresholds as the one-drawing road: the picture shows while the jelly is below the first, the jelly
/// while it is above the second; the gradient overflows the outline by `debordGelee` on every side.
constexpr double geleePleine = 0.999;
constexpr double geleeNulle = 0.001;
constexpr double debordGelee = 2;

double degres(double radians)
{
    return radians * 180 / std::numbers::pi;
}

/// From the view's y-up points to the painter's y-down ones.
QTransform retournement(double hauteur)
{
    return QTransform(1, 0, 0, -1, 0, hauteur);
}

/// Puts the picture's unit square upright into `rect` (y up): its top row at the rectangle's top.
QTransform droite(const QRectF& rect)
{
    QTransform t;
    t.translate(rect.left(), rect.top() + rect.height());
    t.scale(rect.width(), -rect.height());
    return t;
}

} // namespace

void CalquesGenie::poser(const VueGenie& modele, bool avecImage, bool reduire, double temps, double hauteurVue)
{
    *this = CalquesGenie{};
    hauteur = hauteurVue;
    if (modele.etats.empty()) return;

    if (reduire) {
        const double f = std::clamp(modele.duree > 0 ? temps / modele.duree : 1.0, 0.0, 1.0);
        conteneur.opacite = 1;
        const auto& r = modele.fenetre;
        calqueImage.visible = avecImage;
        if (avecImage) calqueImage.transformation = droite(QRectF(r.x, r.y, r.largeur, r.hauteur));
        calqueImage.opacite = modele.sortie ? f : 1 - f;
        return;
    }

    const auto n = static_cast<long>(modele.etats.size());
    const long i = std::min(n - 1, std::max(0L, static_cast<long>(temps * VueGenie::echantillonsParSeconde)));
    const VueGenie::Etat& e = modele.etats[static_cast<std::size_t>(i)];
    QPolygonF polygone;
    for (const V2& p : VueGenie::chemin(e))
        polygone << QPointF(p.x, p.y);
    masque.contour.addPolygon(polygone);
    masque.contour.closeSubpath();
    masque.contour.setFillRule(Qt::WindingFill);
    masque.actif = true;
    conteneur.opacite = e.opacite;

    if (e.gelee < geleePleine && avecImage) {
        calqueImage.visible = true;
        calqueImage.opacite = 1;
        const double k = 1 + e.etirement;
        QTransform etirement;
        etirement.translate(e.centre.x, e.centre.y);
        etirement.rotate(degres(e.angle));
        etirement.scale(k, 1 / k);
        etirement.rotate(-degres(e.angle));
        const QRectF rect(-e.taille.largeur / 2, -e.taille.hauteur / 2, e.taille.largeur, e.taille.hauteur);
        calqueImage.transformation = droite(rect) * etirement;
    }
    if (e.gelee > geleeNulle) {
        using namespace Couleurs;
        calqueGelee.visible = true;
        calqueGelee.opacite = e.gelee;
        const QRectF b = polygone.boundingRect().adjusted(-debordGelee, -debordGelee, debordGelee, debordGelee);
        calqueGelee.rect = b;
        // From the top-left corner on screen to the bottom-right one (y is up here).
        calqueGelee.debut = QPointF(b.left(), b.bottom());
        calqueGelee.fin = QPointF(b.right(), b.top());
        calqueGelee.arrets = {
            {arretBleu, Couleurs::qt(bleu)}, {arretLavande, Couleurs::qt(lavande)}, {arretPeche, Couleurs::qt(peche)}};
    }
}

void CalquesGenie::composer(QPainter& peintre, const QImage& image) const
{
    if (!(conteneur.opacite > 0)) return;
    const QTransform versPeintre = retournement(hauteur);
    const bool avecImage = calqueImage.visible && !image.isNull();

    // The part of the view the layers cover, in whole device pixels.
    QRectF couvert;
    if (masque.actif)
        couvert = versPeintre.map(masque.contour).boundingRect();
    else if (avecImage)
        couvert = (calqueImage.transformation * versPeintre).mapRect(QRectF(0, 0, 1, 1));
    const double ratio = peintre.device() != nullptr ? peintre.device()->devicePixelRatioF() : 1.0;
    const QTransform versAppareil = peintre.transform() * QTransform::fromScale(ratio, ratio);
    const QRect zone = versAppareil.mapRect(couvert).toAlignedRect();
    if (zone.isEmpty()) return;

    // The picture and the jelly flattened together, at the device's resolution.
    QImage tampon(zone.size(), QImage::Format_ARGB32_Premultiplied);
    tampon.fill(Qt::transparent);
    QPainter plat(&tampon);
    plat.setRenderHint(QPainter::Antialiasing);
    plat.setRenderHint(QPainter::SmoothPixmapTransform);
    const QTransform versTampon = versPeintre * versAppareil * QTransform::fromTranslate(-zone.left(), -zone.top());
    if (avecImage) {
        plat.setOpacity(calqueImage.opacite);
        // The picture's pixels onto its unit square, then where the layer places it.
        plat.setTransform(QTransform::fromScale(1.0 / image.width(), 1.0 / image.height()) *
                          calqueImage.transformation * versTampon);
        plat.drawImage(QRectF(0, 0, image.width(), image.height()), image);
    }
    if (calqueGelee.visible) {
        plat.setOpacity(calqueGelee.opacite);
        plat.setTransform(versTampon);
        QLinearGradient degrade(calqueGelee.debut, calqueGelee.fin);
        degrade.setStops(calqueGelee.arrets);
        plat.fillRect(calqueGelee.rect, degrade);
    }
    if (masque.actif) {
        // Keeps the flattened layers where the outline covers them. The mask is a picture of its own laid over
        // the whole buffer: a composition mode only acts where something is drawn, and outside the outline
        // everything must go.
        QImage cache(zone.size(), QImage::Format_ARGB32_Premultiplied);
        cache.fill(Qt::transparent);
        QPainter forme(&cache);
        forme.setRenderHint(QPainter::Antialiasing);
        forme.setTransform(versTampon);
        forme.fillPath(masque.contour, Qt::black);
        forme.end();
        plat.setOpacity(1);
        plat.resetTransform();
        plat.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        plat.drawImage(QPointF(0, 0), cache);
    }
    plat.end();

    tampon.setDevicePixelRatio(ratio);
    peintre.save();
    peintre.resetTransform();
    peintre.setOpacity(peintre.opacity() * conteneur.opacite);
    peintre.drawImage(QPointF(zone.left() / ratio, zone.top() / ratio), tampon);
    peintre.restore();
}

} // namespace Zidedevovozez
