/*
 * Ties a switch and a slider to one sound's settings. What the user asks of either control goes to
 * the sound library; the settings' change signals then lead to actualiser, which reads the active
 * list and the volumes again and writes them to the controls. A change made elsewhere takes that
 * same way back.
 */
#include "Zidedevovozez/Panneau/LigneSon.hpp"

#include "Fondation/Loc.hpp"
#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "Zidedevovozez/Coeur/Orchestre.hpp"
#include "Zidedevovozez/Panneau/InterrupteurDoux.hpp"
#include "Zidedevovozez/Panneau/Pont.hpp"
#include "Zidedevovozez/Panneau/RegletteDouce.hpp"
#include "Zidedevovozez/Panneau/TextesPanneau.hpp"

#include <QBoxLayout>
#include <algorithm>

namespace Zidedevovozez {

bool LigneSon::actif(const Preferences& prefs, const std::string& id)
{
    const auto& actifs = prefs.sonsActifs();
    return std::find(actifs.begin(), actifs.end(), id) != actifs.end();
}

double LigneSon::volumePour(const Preferences& prefs, const std::string& id)
{
    const auto& volumes = prefs.volumes();
    const auto trouve = volumes.find(id);
    // Only a missing entry falls back to the default: a stored volume of 0 is returned as 0.
    return trouve == volumes.end() ? Sonotheque::volumeParDefaut : trouve->second;
}

// son is moved into son_, so the later initialisers read son_. That relies on son_ being declared
// before the widgets in the class, since members are initialised in declaration order.
LigneSon::LigneSon(Sonotheque::SonPropose son, Orchestre& orchestre, Preferences& prefs,
                   RozuriruveUI::Environnement environnement, QWidget* parent)
    : QWidget(parent), son_(std::move(son)), prefs_(prefs),
      interrupteur_(new InterrupteurDoux(versQt(son_.titre), actif(prefs, son_.id), environnement)),
      titre_(texteTheme(versQt(son_.titre), 13, RozuriruveReverie::Reverie::encre())),
      volume_(new RegletteDouce(Fondation::Loc::texte("Volume de %@", {son_.titre}), volumePour(prefs, son_.id)))
{
    setAttribute(Qt::WA_TranslucentBackground);
    volume_->setFixedWidth(largeurVolume);
    auto* rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(14, 9, 14, 9);
    rangee->setSpacing(espacement);
    rangee->addWidget(interrupteur_, 0, Qt::AlignVCenter);
    rangee->addWidget(titre_, 1, Qt::AlignVCenter);
    rangee->addWidget(volume_, 0, Qt::AlignVCenter);

    // Both lambdas hold this reference, so the library has to outlive the row.
    Sonotheque& sons = orchestre.sons();
    // The wanted state carried by the signal is dropped, as basculer is given only the id. The
    // switch itself moves once actualiser writes the new setting.
    connect(interrupteur_, &InterrupteurDoux::basculeDemandee, this, [this, &sons] { sons.basculer(son_.id); });
    connect(volume_, &RegletteDouce::valeurDemandee, this,
            [this, &sons](double valeur) { sons.reglerVolume(valeur, son_.id); });
    suivre(*this, prefs_.sonsActifs.changement(), [this](const std::vector<std::string>&) { actualiser(); });
    suivre(*this, prefs_.volumes.changement(), [this](const std::map<std::string, double>&) { actualiser(); });
    actualiser();
}

void LigneSon::actualiser()
{
    const bool enMarche = actif(prefs_, son_.id);
    // setChecked does not emit clicked, the signal behind basculeDemandee, so showing a setting
    // does not send a new request to the library.
    interrupteur_->setChecked(enMarche);
    volume_->setEnabled(enMarche);
    volume_->setValeur(volumePour(prefs_, son_.id));
}

} // namespace Zidedevovozez

#include "moc_LigneSon.cpp"
