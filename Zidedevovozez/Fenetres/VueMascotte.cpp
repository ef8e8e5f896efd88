#include "Zidedevovozez/Fenetres/VueMascotte.hpp"

#include "Zidedevovozez/Fenetres/GeometrieMascotte.hpp"
#include "Zidedevovozez/Fenetres/ImageMascotte.hpp"

#include <QPaintEvent>
#include <QPainter>
#include <QSemaphore>
#include <QThreadPool>

namespace Zidedevovozez {

namespace {

/// Drawings whose figures all lie within this many points of each other look the same.
constexpr double toleranceDessin = 0.05;
/// Around what the drawing covers, for the antialiased edges.
constexpr int margeDessin = 2;

QRectF qtRect(const Fondation::Rectangle& r)
{
    return {r.x, r.y, r.largeur, r.hauteur};
}

} // namespace

VueMascotte::VueMascotte(Mascotte& mascotte, const Bureau& bureau, QWidget* parent)
    : QWidget(parent), mascotte_(mascotte), bureau_(bureau), ancre_(this)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // A new rate restarts the frames; while hidden there is nothing to restart.
    cadence_ = mascotte_.changementCadence().connecter([this](const double&) {
        if (frames_.estConnectee()) demarrer();
    });
}

VueMascotte::~VueMascotte() = default;

std::optional<V2> VueMascotte::curseur() const
{
    return GeometrieMascotte::curseur(ancre_.screenFrame(), bureau_.pointeur.position());
}

void VueMascotte::showEvent(QShowEvent* evenement)
{
    QWidget::showEvent(evenement);
    demarrer();
}

void VueMascotte::hideEvent(QHideEvent* evenement)
{
    QWidget::hideEvent(evenement);
    frames_.deconnecter();
}

void VueMascotte::demarrer()
{
    frames_.deconnecter();
    if (!origine_) origine_.emplace(bureau_.horloge.maintenant(), bureau_.images.maintenant());
    horloge_ = bureau_.horlogeA(mascotte_.cadence());
    frames_ = horloge_->chaqueImage([this](double t) { image(t); });
}

void VueMascotte::image(double t)
{
    ++images_;
    mascotte_.curseur = curseur();
    mascotte_.avancer(origine_->first + (t - origine_->second), bureau_.apparence.reduireMouvements());
    GeometrieMascotte g = GeometrieMascotte::calculer(mascotte_, width(), height());
    if (dessinee_ && dessinee_->first == size() && GeometrieMascotte::semblables(g, dessinee_->second, toleranceDessin))
        return;
    // Only what the mascot covered and covers now is drawn again: less to clear, draw and send to the display.
    QRectF zone = qtRect(g.bornes());
    if (dessinee_ && dessinee_->first == size()) zone |= qtRect(dessinee_->second.bornes());
    dessinee_.emplace(size(), std::move(g));
    ++dessins_;
    update(zone.toAlignedRect().adjusted(-margeDessin, -margeDessin, margeDessin, margeDessin));
    changementSilhouette.emettre();
}

QPainterPath VueMascotte::silhouette() const
{
    if (dessinee_ && dessinee_->first == size()) return ImageMascotte::contour(dessinee_->second);
    return ImageMascotte::contour(GeometrieMascotte::calculer(mascotte_, width(), height()));
}

void VueMascotte::paintEvent(QPaintEvent* evenement)
{
    const double ratio = devicePixelRatioF();
    if (image_.size() != size() * ratio || image_.devicePixelRatio() != ratio) {
        image_ = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image_.setDevicePixelRatio(ratio);
    }
    const QRect zone = evenement->rect();
    // On a thread of the pool the raster engine does not split the fills: one hand-over instead of one per fill.
    // The main thread waits, so the model is read while nobody writes it.
    QSemaphore fait;
    QThreadPool::globalInstance()->start([this, &fait, zone] {
        {
            QPainter peintre(&image_);
            peintre.setClipRect(zone);
            peintre.setCompositionMode(QPainter::CompositionMode_Source);
            peintre.fillRect(zone, Qt::transparent);
            peintre.setCompositionMode(QPainter::CompositionMode_SourceOver);
            ImageMascotte::dessiner(mascotte_, peintre, QSizeF(size()));
        }
        fait.release();
    });
    fait.acquire();
    QPainter peintre(this);
    peintre.drawImage(zone, image_, QRectF(QPointF(zone.topLeft()) * ratio, QSizeF(zone.size()) * ratio));
}

} // namespace Zidedevovozez
