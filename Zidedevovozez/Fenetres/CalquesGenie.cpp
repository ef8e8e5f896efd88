#include "Zidedevovozez/Fenetres/CalquesGenie.hpp"

#include "Zidedevovozez/Fenetres/GeleeGenie.hpp"

#include <QPaintDevice>
#include <QPainter>
#include <QPolygonF>

namespace Zidedevovozez {

namespace {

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

    using namespace GeleeGenie;
    if (reduire) {
        conteneur.opacite = 1;
        const auto& r = modele.fenetre;
        calqueImage.visible = avecImage;
        if (avecImage) calqueImage.transformation = droite(QRectF(r.x, r.y, r.largeur, r.hauteur));
        calqueImage.opacite = fondu(modele, temps);
        return;
    }

    const VueGenie::Etat& e = etatA(modele, temps);
    const QPolygonF polygone = contour(e);
    masque.contour = chemin(polygone);
    masque.actif = true;
    conteneur.opacite = e.opacite;

    if (e.gelee < pleine && avecImage) {
        calqueImage.visible = true;
        calqueImage.opacite = 1;
        calqueImage.transformation = droite(rectImage(e)) * etirement(e);
    }
    if (e.gelee > nulle) {
        calqueGelee.visible = true;
        calqueGelee.opacite = e.gelee;
        calqueGelee.rect = rectGelee(polygone.boundingRect());
        calqueGelee.degrade = degrade(calqueGelee.rect);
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
        plat.fillRect(calqueGelee.rect, calqueGelee.degrade);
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
