#include "Zidedevovozez/Fenetres/VueMascotte.hpp"

#include "Zidedevovozez/Fenetres/GeometrieMascotte.hpp"
#include "Zidedevovozez/Fenetres/ImageMascotte.hpp"

#include <QPainter>

namespace Zidedevovozez {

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
    prochainPas_.reset();
    if (!origine_) origine_.emplace(bureau_.horloge.maintenant(), bureau_.images.maintenant());
    frames_ = bureau_.images.chaqueImage([this](double t) { image(t); });
}

void VueMascotte::image(double t)
{
    // Steps fall on a grid of the mascot's period, taken at the display frame nearest each due time (half a
    // display frame early at most): the rate is the mascot's on average, whatever the display's. A frame far
    // past its due time (a stall) starts the grid again from there.
    const double periode = 1 / mascotte_.cadence();
    const double tolerance = 0.5 / bureau_.images.cadence();
    if (prochainPas_ && t < *prochainPas_ - tolerance) return;
    prochainPas_ = prochainPas_ && t - *prochainPas_ < periode ? *prochainPas_ + periode : t + periode;
    ++images_;
    mascotte_.curseur = curseur();
    mascotte_.avancer(origine_->first + (t - origine_->second), bureau_.apparence.reduireMouvements());
    update();
}

void VueMascotte::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    ImageMascotte::dessiner(mascotte_, peintre, QSizeF(size()));
}

} // namespace Zidedevovozez
