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
/// Up to this many device pixels (the eyes of a blink), the fills are too small for the raster engine to split:
/// drawn here, without a hand-over to another thread.
constexpr double surfaceSansRelais = 64 * 64;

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
    // Anything asked of the mascot may change what it shows: the frames come back.
    const auto reprendre = [this] {
        if (isVisible()) demarrer();
    };
    sollicitation_ = mascotte_.sollicitation.connecter(reprendre);
    reduction_ = bureau_.apparence.changement.connecter(reprendre);
}

VueMascotte::~VueMascotte()
{
    echeance_.annuler();
}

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
    arreter();
}

void VueMascotte::arreter()
{
    frames_.deconnecter();
    echeance_.annuler();
    pointeur_.deconnecter();
}

void VueMascotte::demarrer()
{
    echeance_.annuler();
    const double cadence = mascotte_.cadence();
    if (frames_.estConnectee() && horloge_->cadence() == cadence) return;
    frames_.deconnecter();
    if (!origine_) origine_.emplace(bureau_.horloge.maintenant(), bureau_.images.maintenant());
    // A clock at the same rate is kept across waits: no new timer for each wake-up.
    if (!horloge_ || horloge_->cadence() != cadence) horloge_ = bureau_.horlogeA(cadence);
    frames_ = horloge_->chaqueImage([this](double t) { image(t); });
}

void VueMascotte::attendre(Fondation::Instant echeance, Fondation::Instant date)
{
    frames_.deconnecter(); // from inside the frame: no other one comes
    if (echeance < Mascotte::futurLointain)
        echeance_ = bureau_.planificateur.apres(std::max(0.0, echeance - date), [this] { demarrer(); });
}

void VueMascotte::suivreLePointeur()
{
    // Followed while the gaze follows it, frames or not: a pointer that is followed tells its movements, so its
    // place is asked only after one, not at every frame.
    if (!mascotte_.suitLePointeur()) {
        pointeur_.deconnecter();
    } else if (!pointeur_.estConnectee()) {
        pointeur_ = bureau_.pointeur.suivre([this] {
            if (isVisible()) demarrer();
        });
    }
}

void VueMascotte::image(double t)
{
    ++images_;
    // Read only when the gaze follows it: asleep, or looking at a half-open eye, the mascot does not use it.
    if (mascotte_.suitLePointeur()) mascotte_.curseur = curseur();
    const Fondation::Instant date = origine_->first + (t - origine_->second);
    mascotte_.avancer(date, bureau_.apparence.reduireMouvements());
    suivreLePointeur();
    if (const auto echeance = mascotte_.prochainChangement()) attendre(*echeance, date);
    GeometrieMascotte g = GeometrieMascotte::calculer(mascotte_, width(), height());
    // Only what changed is drawn again: less to clear, draw and send to the display (the eyes alone, for a blink
    // or a glance).
    QRectF zone = qtRect(g.bornes());
    bool corpsChange = true;
    if (dessinee_ && dessinee_->first == size()) {
        const auto changee = GeometrieMascotte::zoneChangee(dessinee_->second, g, toleranceDessin);
        if (!changee) return;
        zone = qtRect(*changee);
        corpsChange = !GeometrieMascotte::memeCorps(dessinee_->second, g, toleranceDessin);
    }
    dessinee_.emplace(size(), std::move(g));
    ++dessins_;
    // The outline is the body's: a blink or a glance leaves it as it was, and the window cut to it as it is.
    if (corpsChange) changementSilhouette.emettre();
    // Drawn now, within the frame's own wake-up: an update would post a request and wake the event loop a
    // second time for it.
    repaint(zone.toAlignedRect().adjusted(-margeDessin, -margeDessin, margeDessin, margeDessin));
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
    const auto dessiner = [this, zone] {
        QPainter peintre(&image_);
        peintre.setClipRect(zone);
        peintre.setCompositionMode(QPainter::CompositionMode_Source);
        peintre.fillRect(zone, Qt::transparent);
        peintre.setCompositionMode(QPainter::CompositionMode_SourceOver);
        ImageMascotte::dessiner(mascotte_, peintre, QSizeF(size()));
    };
    if (zone.width() * zone.height() * ratio * ratio <= surfaceSansRelais) {
        dessiner();
    } else {
        // On a thread of the pool the raster engine does not split the fills: one hand-over instead of one per
        // fill. The main thread waits, so the model is read while nobody writes it.
        QSemaphore fait;
        QThreadPool::globalInstance()->start([&] {
            dessiner();
            fait.release();
        });
        fait.acquire();
    }
    QPainter peintre(this);
    peintre.drawImage(zone, image_, QRectF(QPointF(zone.topLeft()) * ratio, QSizeF(zone.size()) * ratio));
}

} // namespace Zidedevovozez
