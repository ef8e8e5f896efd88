#include "Zidedevovozez/Fenetres/VueMascotte.hpp"

#include "Zidedevovozez/Fenetres/GeometrieMascotte.hpp"
#include "Zidedevovozez/Fenetres/ImageMascotte.hpp"

#include <QBackingStore>
#include <QPaintEvent>
#include <QPainter>
#include <QSemaphore>
#include <QThreadPool>
#include <algorithm>

namespace Zidedevovozez {

namespace {

/// Drawings whose figures all lie within this many points of each other look the same.
constexpr double toleranceDessin = 0.05;
/// The window cut to the body's outline follows it by half a device pixel: its mask is made of whole pixels.
constexpr double demiPixel = 0.5;
/// Around what the drawing covers, for the antialiased edges.
constexpr int margeDessin = 2;
/// Up to this many device pixels, the fills are too small for the raster engine to split: drawn here, without a
/// hand-over to another thread.
constexpr double surfaceSansRelais = 64 * 64;

QRectF qtRect(const Fondation::Rectangle& r)
{
    return {r.x, r.y, r.largeur, r.hauteur};
}

/// `zone` (view points) in the device pixels of a picture at `ratio`.
QRectF enPixels(const QRect& zone, double ratio)
{
    return {QPointF(zone.topLeft()) * ratio, QSizeF(zone.size()) * ratio};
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
    reduction_ = bureau_.apparence.changement.connecter([this, reprendre] {
        fondValide_ = false; // the widgets under the view change their colours
        reprendre();
    });
}

VueMascotte::~VueMascotte()
{
    echeance_.annuler();
    mascotte_.montreeA(this, std::nullopt);
}

std::optional<V2> VueMascotte::curseur() const
{
    return GeometrieMascotte::curseur(ancre_.screenFrame(), bureau_.pointeur.position());
}

void VueMascotte::showEvent(QShowEvent* evenement)
{
    QWidget::showEvent(evenement);
    direFinesse();
    demarrer();
}

void VueMascotte::hideEvent(QHideEvent* evenement)
{
    QWidget::hideEvent(evenement);
    arreter();
    fondValide_ = false; // its window may change while it does not show
    direFinesse();
}

void VueMascotte::resizeEvent(QResizeEvent* evenement)
{
    QWidget::resizeEvent(evenement);
    fondValide_ = false;
    direFinesse();
}

void VueMascotte::moveEvent(QMoveEvent* evenement)
{
    QWidget::moveEvent(evenement);
    fondValide_ = false;
}

void VueMascotte::direFinesse()
{
    std::optional<double> finesse;
    if (isVisible() && width() > 0 && height() > 0)
        finesse = GeometrieMascotte::echelleDe(width(), height()) * devicePixelRatioF();
    if (finesse == finesseDite_) return;
    finesseDite_ = finesse;
    mascotte_.montreeA(this, finesse);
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
    direFinesse(); // the window may have gone to a screen of another pixel ratio
    GeometrieMascotte g = GeometrieMascotte::calculer(mascotte_, width(), height());
    const double ratio = devicePixelRatioF();
    // A calm sleeper's body glides to its sag by a small part of a pixel a frame: it is drawn again once it has
    // moved by half a pixel, and exactly where it comes to rest.
    const double tolerance = mascotte_.calme() && !mascotte_.prochainChangement()
                                 ? std::max(toleranceDessin, demiPixel / ratio)
                                 : toleranceDessin;
    // Only what changed is drawn again: less to clear, draw and send to the display (the eyes alone, for a blink
    // or a glance).
    QRectF zone = qtRect(g.bornes());
    bool corpsChange = true;
    if (dessinee_ && dessinee_->first == size()) {
        const auto changee = GeometrieMascotte::zoneChangee(dessinee_->second, g, tolerance);
        if (!changee) return;
        zone = qtRect(*changee);
        corpsChange = !GeometrieMascotte::memeCorps(dessinee_->second, g, toleranceDessin);
    }
    dessinee_.emplace(size(), std::move(g));
    ++dessins_;
    // The outline is the body's: a blink or a glance leaves it as it was, and the window cut to it as it is, and
    // so does a body that moved by less than half a pixel since it was last told.
    if (corpsChange &&
        (!silhouetteDite_ || silhouetteDite_->first != size() ||
         !GeometrieMascotte::memeContour(silhouetteDite_->second, dessinee_->second, demiPixel / ratio))) {
        silhouetteDite_ = dessinee_;
        changementSilhouette.emettre();
    }
    const QRect rectangle =
        zone.toAlignedRect().adjusted(-margeDessin, -margeDessin, margeDessin, margeDessin).intersected(rect());
    if (rectangle.isEmpty()) return;
    composer(rectangle, dessinee_->second, toleranceDessin);
    // Drawn now, within the frame's own wake-up: an update would post a request and wake the event loop a
    // second time for it.
    peindre(rectangle);
}

void VueMascotte::composer(const QRect& zone, const GeometrieMascotte& g, double tolerance)
{
    const double ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    if (image_.size() != pixels || image_.devicePixelRatio() != ratio) {
        image_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        image_.setDevicePixelRatio(ratio);
        image_.fill(Qt::transparent);
        corps_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        corps_.setDevicePixelRatio(ratio);
        corpsDe_.reset();
    }
    if (!corpsDe_ || !GeometrieMascotte::memeCorps(*corpsDe_, g, tolerance)) {
        const auto dessinerCorps = [this, &g] {
            corps_.fill(Qt::transparent);
            QPainter peintre(&corps_);
            ImageMascotte::dessinerCorps(g, peintre);
        };
        const QRectF bornes = qtRect(g.bornes());
        if (bornes.width() * bornes.height() * ratio * ratio <= surfaceSansRelais) {
            dessinerCorps();
        } else {
            // On a thread of the pool the raster engine does not split the fills: one hand-over instead of one
            // per fill. The main thread waits, so the geometry is read while nobody writes it.
            QSemaphore fait;
            QThreadPool::globalInstance()->start([&] {
                dessinerCorps();
                fait.release();
            });
            fait.acquire();
        }
        corpsDe_ = g;
        ++corpsDessines_;
    }
    QPainter peintre(&image_);
    peintre.setCompositionMode(QPainter::CompositionMode_Source);
    peintre.drawImage(QRectF(zone), corps_, enPixels(zone, ratio));
    peintre.setCompositionMode(QPainter::CompositionMode_SourceOver);
    peintre.setClipRect(zone);
    ImageMascotte::dessinerYeux(g, peintre);
}

bool VueMascotte::fondAJour() const
{
    const double ratio = devicePixelRatioF();
    return fondValide_ && fond_.size() == size() * ratio && fond_.devicePixelRatio() == ratio &&
           origineFond_ == mapTo(window(), QPoint(0, 0));
}

bool VueMascotte::peindreFond()
{
    QWidget* fenetre = window();
    QBackingStore* memoire = fenetre->backingStore();
    if (memoire == nullptr || memoire->paintDevice() == nullptr) return false;
    // The backing store's own format: widgets drawn into another may come out otherwise (text is blended with a
    // gamma only onto opaque pixels).
    QImage::Format format = QImage::Format_ARGB32_Premultiplied;
    if (memoire->paintDevice()->devType() == QInternal::Image)
        format = static_cast<const QImage*>(memoire->paintDevice())->format();
    const double ratio = devicePixelRatioF();
    if (fond_.size() != size() * ratio || fond_.format() != format) fond_ = QImage(size() * ratio, format);
    fond_.setDevicePixelRatio(ratio);
    fond_.fill(Qt::transparent);
    const QPoint origine = mapTo(fenetre, QPoint(0, 0));
    dessousSeul_ = true;
    fenetre->render(&fond_, QPoint(0, 0), QRegion(QRect(origine, size())),
                    QWidget::DrawWindowBackground | QWidget::DrawChildren);
    dessousSeul_ = false;
    origineFond_ = origine;
    fondValide_ = true;
    ++fonds_;
    return true;
}

void VueMascotte::peindre(const QRect& zone)
{
    propre_ = true;
    zonePeinte_ = zone;
    if (fondAJour() || peindreFond()) {
        // Opaque for this painting only: Qt paints nothing under the view and flushes the zone alone.
        surFond_ = true;
        setAttribute(Qt::WA_OpaquePaintEvent, true);
        repaint(zone);
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        surFond_ = false;
        ++dessinsSurFond_;
    } else {
        repaint(zone);
    }
    propre_ = false;
}

QPainterPath VueMascotte::silhouette() const
{
    if (dessinee_ && dessinee_->first == size()) return ImageMascotte::contour(dessinee_->second);
    return ImageMascotte::contour(GeometrieMascotte::calculer(mascotte_, width(), height()));
}

void VueMascotte::paintEvent(QPaintEvent* evenement)
{
    if (dessousSeul_) return;
    const QRect zone = evenement->rect();
    if (!propre_) {
        // Painted by Qt for a reason of its own (exposed, a widget under it repainted, a capture): what lies
        // under the view may have changed, and the mascot is drawn as it stands, exactly.
        fondValide_ = false;
        composer(zone, GeometrieMascotte::calculer(mascotte_, width(), height()), 0);
    } else if (!zonePeinte_.contains(zone)) {
        // Qt joined a repainting of its own to the frame's: the mascot is drawn over the whole of it, but what lies
        // under may have changed there, and with the view opaque Qt did not paint it. All of it again, shortly.
        composer(zone, dessinee_ ? dessinee_->second : GeometrieMascotte::calculer(mascotte_, width(), height()),
                 toleranceDessin);
        if (surFond_) {
            fondValide_ = false;
            update();
        }
    }
    const double ratio = image_.devicePixelRatio();
    QPainter peintre(this);
    if (surFond_) {
        peintre.setCompositionMode(QPainter::CompositionMode_Source);
        peintre.drawImage(zone, fond_, enPixels(zone, ratio));
        peintre.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    peintre.drawImage(zone, image_, enPixels(zone, ratio));
}

} // namespace Zidedevovozez
