/*
 * Binds a switch and its caption to one boolean preference. The switch's request and a click
 * elsewhere on the row both end in `basculer`, which writes the preference. The switch is then set
 * from the preference's change signal, so a change made elsewhere reaches it by the same path.
 */
#include "Zidedevovozez/Panneau/BasculeReglage.hpp"

#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "Zidedevovozez/Panneau/InterrupteurDoux.hpp"
#include "Zidedevovozez/Panneau/Pont.hpp"
#include "Zidedevovozez/Panneau/TextesPanneau.hpp"

#include <QBoxLayout>
#include <QMouseEvent>

namespace Zidedevovozez {

BasculeReglage::BasculeReglage(std::string_view cle, Preference<bool>& reglage,
                               RozuriruveUI::Environnement environnement, std::function<void(bool)> apres,
                               QWidget* parent)
    : QWidget(parent), reglage_(reglage), apres_(std::move(apres))
{
    setAttribute(Qt::WA_TranslucentBackground);
    const QString texte = texteQt(cle);
    interrupteur_ = new InterrupteurDoux(texte, reglage_(), environnement);
    libelle_ = texteTheme(texte, 13, RozuriruveReverie::Reverie::encre());
    auto* rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(espacement);
    rangee->addWidget(interrupteur_, 0, Qt::AlignVCenter);
    rangee->addWidget(libelle_, 1, Qt::AlignVCenter);
    connect(interrupteur_, &InterrupteurDoux::basculeDemandee, this, [this](bool valeur) { basculer(valeur); });
    suivre(*this, reglage_.changement(), [this](const bool& valeur) { interrupteur_->setChecked(valeur); });
}

void BasculeReglage::mousePressEvent(QMouseEvent* evenement)
{
    // Taken, so that the release comes back here: a click on the caption flips the setting like the switch.
    if (evenement->button() == Qt::LeftButton)
        evenement->accept();
    else
        QWidget::mousePressEvent(evenement);
}

void BasculeReglage::mouseReleaseEvent(QMouseEvent* evenement)
{
    // The whole row counts, including the gap between switch and caption. Releasing outside the
    // row after pressing on it leaves the setting alone.
    if (evenement->button() == Qt::LeftButton && rect().contains(evenement->position().toPoint()))
        basculer(!reglage_());
    else
        QWidget::mouseReleaseEvent(evenement);
}

void BasculeReglage::basculer(bool valeur)
{
    // Written before the callback runs, so code in `apres_` that reads the preference finds the
    // new value. The callback is optional, and calling an empty `std::function` would throw, hence
    // the test.
    reglage_.affecter(valeur);
    if (apres_) apres_(valeur);
}

} // namespace Zidedevovozez

#include "moc_BasculeReglage.cpp"
