/*
 * Pointer presses, drags and accessibility steps all end in demander, which emits a request and
 * leaves valeur_ alone. The owner answers through setValeur, which stores the value, schedules a
 * repaint and announces the change to accessibility. Painting and pointer handling share one
 * geometry, so the value asked for under the pointer is the one that puts the knob's centre there.
 */
#include "Zidedevovozez/Panneau/RegletteDouce.hpp"

#include "Fondation/Loc.hpp"
#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveUI/PeintureAttenuee.hpp"
#include "Zidedevovozez/Panneau/AccessibilitePanneau.hpp"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace Zidedevovozez {

namespace Reverie = RozuriruveReverie::Reverie;

namespace {

constexpr double opaciteRail = 0.12;

double dansLesBornes(double valeur)
{
    // Written as a negated test so that NaN, which fails every comparison, also ends up at 0.
    if (!(valeur > 0)) return 0;
    return std::min(valeur, 1.0);
}

QPainterPath capsuleContinue(const QRectF& r)
{
    QPainterPath chemin;
    const double rayon = std::min(r.width(), r.height()) / 2;
    chemin.addRoundedRect(r, rayon, rayon);
    return chemin;
}

} // namespace

RegletteDouce::RegletteDouce(std::string titre, double valeur, QWidget* parent)
    : QWidget(parent), titre_(std::move(titre)), valeur_(valeur)
{
    installerAccessibilite();
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(static_cast<int>(hauteur));
    setAccessibleName(QString::fromStdString(Fondation::Loc::texte(titre_)));
}

double RegletteDouce::longueurUtile(double largeur)
{
    // The floor of 1 keeps valeurPour from dividing by zero or by a negative length when the
    // widget is 14 wide or less.
    return std::max(1.0, largeur - diametre);
}

double RegletteDouce::positionBouton(double valeur, double largeur)
{
    return longueurUtile(largeur) * dansLesBornes(valeur);
}

double RegletteDouce::valeurPour(double x, double largeur)
{
    // Inverse of positionBouton, with half a knob taken off so that the centre follows the
    // pointer. At a width of 114 the travel is 100, so x = 57 gives (57 − 7) / 100 = 0.5.
    return dansLesBornes((x - diametre / 2) / longueurUtile(largeur));
}

void RegletteDouce::setValeur(double valeur)
{
    // An owner may echo the same value back after each request; stopping here spares a repaint and
    // a repeated announcement.
    if (valeur == valeur_) return;
    valeur_ = valeur;
    update();
    QAccessibleValueChangeEvent evenement(this, valeur_);
    QAccessible::updateAccessibility(&evenement);
}

void RegletteDouce::augmenter()
{
    demander(std::min(1.0, valeur_ + pas));
}

void RegletteDouce::diminuer()
{
    demander(std::max(0.0, valeur_ - pas));
}

QString RegletteDouce::texteValeur() const
{
    // llround has no defined result for NaN or infinity, so those read as 0.
    const double centiemes = std::isfinite(valeur_) ? valeur_ * 100 : 0;
    return QString::fromStdString(Fondation::Loc::texte("%lld %", {std::llround(centiemes)}));
}

void RegletteDouce::demander(double valeur)
{
    // augmenter and diminuer can be called without any mouse event, so the disabled state is
    // checked here, where every request passes.
    if (!isEnabled()) return;
    emit valeurDemandee(valeur);
}

void RegletteDouce::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    RozuriruveUI::peindreAttenue(peintre, QRectF(rect()), isEnabled() ? 1 : opaciteInactif,
                                 [this](QPainter& p) { peindre(p); });
}

void RegletteDouce::peindre(QPainter& peintre) const
{
    const double w = width();
    const double milieu = hauteur / 2;
    const double x = positionBouton(valeur_, w);
    const QColor encre = Reverie::encre().resoudre(this);
    peintre.fillPath(capsuleContinue(QRectF(0, milieu - epaisseurRail / 2, w, epaisseurRail)),
                     Reverie::encre().opacite(opaciteRail).resoudre(this));
    // The filled part stops at the knob's centre, so the knob drawn last covers its rounded end.
    // At value 0 it is still 7 long, hidden under the knob.
    peintre.fillPath(capsuleContinue(QRectF(0, milieu - epaisseurRail / 2, x + diametre / 2, epaisseurRail)), encre);
    QPainterPath bouton;
    bouton.addEllipse(QRectF(x, milieu - diametre / 2, diametre, diametre));
    peintre.fillPath(bouton, encre);
}

void RegletteDouce::mousePressEvent(QMouseEvent* evenement)
{
    if (evenement->button() != Qt::LeftButton) return QWidget::mousePressEvent(evenement);
    demander(valeurPour(evenement->position().x(), width()));
}

void RegletteDouce::mouseMoveEvent(QMouseEvent* evenement)
{
    // A move event carries no button of its own, so the held buttons are tested, unlike the press,
    // which tests the button that caused it.
    if (!(evenement->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(evenement);
    demander(valeurPour(evenement->position().x(), width()));
}

} // namespace Zidedevovozez

#include "moc_RegletteDouce.cpp"
