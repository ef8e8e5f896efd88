/*
 * Paints one moment of a timed animation over a translucent widget. Setting the time only stores
 * it and asks for a repaint; the paint event then hands the stored model, picture and time to one
 * static drawing routine. That routine flips the axes, then either fades the picture in place or
 * clips, stretches and tints it.
 */
#include "Zidedevovozez/Fenetres/VueGenieQt.hpp"

#include "Zidedevovozez/Fenetres/GeleeGenie.hpp"

#include <QPainter>
#include <QPainterPath>

namespace Zidedevovozez {

namespace {

/// Draws `image` upright into `rect` (given in the painter's y-up coordinates).
void imageDroite(QPainter& peintre, const QImage& image, const QRectF& rect)
{
    peintre.save();
    // The second flip cancels the caller's: with y 10 and height 30, the picture's first row lands
    // at 40, its last at 10.
    peintre.translate(rect.left(), rect.top() + rect.height());
    peintre.scale(1, -1);
    peintre.drawImage(QRectF(0, 0, rect.width(), rect.height()), image);
    peintre.restore();
}

} // namespace

VueGenieQt::VueGenieQt(VueGenie modele, QImage image, bool reduire, QWidget* parent)
    : QWidget(parent), modele_(std::move(modele)), image_(std::move(image)), reduire_(reduire)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void VueGenieQt::setTemps(double temps)
{
    temps_ = temps;
    update();
}

void VueGenieQt::dessiner(QPainter& peintre, const VueGenie& modele, const QImage& image, bool reduire, double temps,
                          double hauteur)
{
    // Leaves before `save`, so the painter's state stack stays balanced.
    if (modele.etats.empty()) return;
    peintre.save();
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setRenderHint(QPainter::SmoothPixmapTransform);
    // The model's coordinates: origin at the bottom-left corner, y up.
    peintre.translate(0, hauteur);
    peintre.scale(1, -1);

    if (reduire) {
        peintre.setOpacity(GeleeGenie::fondu(modele, temps));
        const auto& r = modele.fenetre;
        if (!image.isNull()) imageDroite(peintre, image, QRectF(r.x, r.y, r.largeur, r.hauteur));
        peintre.restore();
        return;
    }

    using namespace GeleeGenie;
    const VueGenie::Etat& e = etatA(modele, temps);
    const QPolygonF polygone = contour(e);

    peintre.setOpacity(e.opacite);
    peintre.setClipPath(chemin(polygone));
    if (e.gelee < pleine && !image.isNull()) {
        peintre.save();
        // `true` combines the stretch with the flip already set; replacing it would lose the
        // model's coordinates.
        peintre.setTransform(etirement(e), true);
        imageDroite(peintre, image, rectImage(e));
        peintre.restore();
    }
    if (e.gelee > nulle) {
        // `setOpacity` replaces the previous value, hence the product: 0.5 and 0.4 give 0.2.
        peintre.setOpacity(e.opacite * e.gelee);
        const QRectF b = rectGelee(polygone.boundingRect());
        peintre.fillRect(b, degrade(b));
    }
    peintre.restore();
}

void VueGenieQt::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    dessiner(peintre, modele_, image_, reduire_, temps_, height());
}

} // namespace Zidedevovozez
