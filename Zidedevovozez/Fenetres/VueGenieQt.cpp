#include "Zidedevovozez/Fenetres/VueGenieQt.hpp"

#include "Zidedevovozez/Fenetres/Couleurs.hpp"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace Zidedevovozez {

namespace {

/// The picture shows while the jelly is below this, the jelly while it is above the other.
constexpr double geleePleine = 0.999;
constexpr double geleeNulle = 0.001;
/// The jelly's gradient overflows the outline by this much on every side, so that its ends never show.
constexpr double debordGelee = 2;

double degres(double radians)
{
    return radians * 180 / std::numbers::pi;
}

/// Draws `image` upright into `rect` (given in the painter's y-up coordinates).
void imageDroite(QPainter& peintre, const QImage& image, const QRectF& rect)
{
    peintre.save();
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
    if (modele.etats.empty()) return;
    peintre.save();
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setRenderHint(QPainter::SmoothPixmapTransform);
    // The model's coordinates: origin at the bottom-left corner, y up.
    peintre.translate(0, hauteur);
    peintre.scale(1, -1);

    if (reduire) {
        const double f = std::clamp(modele.duree > 0 ? temps / modele.duree : 1.0, 0.0, 1.0);
        peintre.setOpacity(modele.sortie ? f : 1 - f);
        const auto& r = modele.fenetre;
        if (!image.isNull()) imageDroite(peintre, image, QRectF(r.x, r.y, r.largeur, r.hauteur));
        peintre.restore();
        return;
    }

    const auto n = static_cast<long>(modele.etats.size());
    const long i = std::min(n - 1, std::max(0L, static_cast<long>(temps * VueGenie::echantillonsParSeconde)));
    const VueGenie::Etat& e = modele.etats[static_cast<std::size_t>(i)];
    const VueGenie::Contour contour = VueGenie::chemin(e);
    QPolygonF polygone;
    polygone.reserve(static_cast<int>(contour.size()));
    for (const V2& p : contour)
        polygone << QPointF(p.x, p.y);
    QPainterPath chemin;
    chemin.addPolygon(polygone);
    chemin.closeSubpath();
    chemin.setFillRule(Qt::WindingFill);

    peintre.setOpacity(e.opacite);
    peintre.setClipPath(chemin);
    if (e.gelee < geleePleine && !image.isNull()) {
        peintre.save();
        const double k = 1 + e.etirement;
        peintre.translate(e.centre.x, e.centre.y);
        peintre.rotate(degres(e.angle));
        peintre.scale(k, 1 / k);
        peintre.rotate(-degres(e.angle));
        imageDroite(peintre, image,
                    QRectF(-e.taille.largeur / 2, -e.taille.hauteur / 2, e.taille.largeur, e.taille.hauteur));
        peintre.restore();
    }
    if (e.gelee > geleeNulle) {
        using namespace Couleurs;
        peintre.setOpacity(e.opacite * e.gelee);
        const QRectF b = polygone.boundingRect().adjusted(-debordGelee, -debordGelee, debordGelee, debordGelee);
        // From the top-left corner on screen to the bottom-right one (y is up here).
        QLinearGradient degrade(QPointF(b.left(), b.bottom()), QPointF(b.right(), b.top()));
        degrade.setColorAt(arretBleu, Couleurs::qt(bleu));
        degrade.setColorAt(arretLavande, Couleurs::qt(lavande));
        degrade.setColorAt(arretPeche, Couleurs::qt(peche));
        peintre.fillRect(b, degrade);
    }
    peintre.restore();
}

void VueGenieQt::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    dessiner(peintre, modele_, image_, reduire_, temps_, height());
}

} // namespace Zidedevovozez
