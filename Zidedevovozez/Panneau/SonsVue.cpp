/*
 * Builds the sounds tab from top to bottom, then refreshes its shared controls through a single
 * method. The controls write the settings or call the sound library; change signals from the
 * settings, the library and the session lead back to actualiser, which reads the current state
 * again and ignores the value the signal carries. The builders must run before the first
 * actualiser, since they create the widgets it uses. The rows of the two lists are given the
 * orchestrator and the settings directly, and actualiser does not touch them.
 */
#include "Zidedevovozez/Panneau/SonsVue.hpp"

#include "Fondation/Loc.hpp"
#include "RozuriruveReverie/BoutonPilule.hpp"
#include "RozuriruveReverie/CarteReverie.hpp"
#include "RozuriruveReverie/EncadreReverie.hpp"
#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveUI/StyledButton.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "Zidedevovozez/Coeur/Orchestre.hpp"
#include "Zidedevovozez/Panneau/Carte.hpp"
#include "Zidedevovozez/Panneau/Ciels.hpp"
#include "Zidedevovozez/Panneau/Filet.hpp"
#include "Zidedevovozez/Panneau/InterrupteurDoux.hpp"
#include "Zidedevovozez/Panneau/LigneSon.hpp"
#include "Zidedevovozez/Panneau/Mots.hpp"
#include "Zidedevovozez/Panneau/PastilleTexte.hpp"
#include "Zidedevovozez/Panneau/Pont.hpp"
#include "Zidedevovozez/Panneau/RegletteDouce.hpp"
#include "Zidedevovozez/Panneau/TextesPanneau.hpp"
#include "Zidedevovozez/Panneau/TitreEncadre.hpp"
#include "Zidedevovozez/Panneau/TitreSection.hpp"

#include <QBoxLayout>

namespace Zidedevovozez {

namespace Reverie = RozuriruveReverie::Reverie;

namespace {

constexpr double tailleTitre = 34;
constexpr double tailleIcone = 16;

// Title and icon come from the same flag, so they cannot disagree, and actualiser can compare the
// title alone to know which state the button shows.
RozuriruveUI::ButtonLabel etiquetteEcoute(bool enEcoute)
{
    return {texteQt(enEcoute ? "Arrêter" : "Écouter"), RozuriruveUI::Theme::icon(enEcoute ? "pause" : "play"),
            tailleIcone};
}

} // namespace

SonsVue::SonsVue(Orchestre& orchestre, Preferences& prefs, const ServicesPanneau& services, QWidget* parent)
    : QWidget(parent), orchestre_(orchestre), prefs_(prefs)
{
    // Leaves the tab's own background unpainted, so that what lies behind shows between the cards.
    setAttribute(Qt::WA_TranslucentBackground);
    const RozuriruveUI::Environnement& environnement = services.environnement;
    auto* pile = new QVBoxLayout(this);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(espacement);
    pile->addWidget(construireCarteDuMelange(environnement));
    pile->addWidget(construireSonVivant(environnement));
    pile->addWidget(construireSection("Bruits", true, environnement));
    pile->addWidget(construireSection("Ambiance", false, environnement));
    // Given more height than it needs (a scrolling area filled to its view), the tab keeps to the top.
    pile->addStretch(1);

    Sonotheque& sons = orchestre_.sons();
    suivre(*this, prefs_.sonsActifs.changement(), [this](const std::vector<std::string>&) { actualiser(); });
    suivre(*this, prefs_.sonVivant.changement(), [this](const bool&) { actualiser(); });
    suivre(*this, prefs_.volumeGeneral.changement(), [this](const double&) { actualiser(); });
    suivre(*this, sons.changementEcouteHorsSeance(), [this](const bool&) { actualiser(); });
    // The start or end of a session changes whether the listen button is enabled.
    suivre(*this, orchestre_.seance().changementSeance(),
           [this](const std::optional<Seance::SeanceEnCours>&) { actualiser(); });
    // The builders leave the title empty and the button on "Écouter", even if listening is already
    // under way; this first call brings them to the current state.
    actualiser();
}

QWidget* SonsVue::construireCarteDuMelange(const RozuriruveUI::Environnement& environnement)
{
    auto* contenu = new QWidget;
    auto* pile = new QVBoxLayout(contenu);
    pile->setContentsMargins(22, 20, 22, 22);
    pile->setSpacing(12);

    pastille_ = new PastilleTexte;
    // With an alignment the chip keeps its preferred width; without one the column could stretch
    // it across the card.
    pile->addWidget(pastille_, 0, Qt::AlignLeft);
    titre_ = new TitreEncadre({}, tailleTitre);
    pile->addWidget(titre_);
    pile->addWidget(legende(texteQt("Choisis un ou plusieurs sons : ils se mélangent et accompagnent tes séances, "
                                    "en douceur au début et à la fin.")));

    Sonotheque& sons = orchestre_.sons();
    ecouter_ = new RozuriruveUI::StyledButton(etiquetteEcoute(false), RozuriruveReverie::BoutonPilule::pilulePleine(),
                                              environnement);
    // The click inverts the library's state, not the label's. The label follows when the library
    // signals its change and actualiser runs.
    connect(ecouter_, &QAbstractButton::clicked, this, [&sons] { sons.ecouteHorsSeance(!sons.ecouteHorsSeance()); });
    volumeGeneral_ = new RegletteDouce(Fondation::Loc::texte("Volume"), prefs_.volumeGeneral());
    // The setting keeps the value, and the mixer receives it directly so that a drag is heard at
    // once. There may be no mixer, in which case only the setting is written.
    connect(volumeGeneral_, &RegletteDouce::valeurDemandee, this, [this, &sons](double valeur) {
        prefs_.volumeGeneral.affecter(valeur);
        if (Sons::Melangeur* melangeur = sons.melangeur()) melangeur->volumeGeneral(static_cast<float>(valeur));
    });
    auto* ecoute = new QHBoxLayout;
    ecoute->setSpacing(16);
    ecoute->addWidget(ecouter_, 0, Qt::AlignVCenter);
    // The slider alone has a stretch factor, so it takes the width the button leaves.
    ecoute->addWidget(volumeGeneral_, 1, Qt::AlignVCenter);
    pile->addLayout(ecoute);
    return new RozuriruveReverie::EncadreReverie(Ciels::sons(), contenu, 0, 28);
}

QWidget* SonsVue::construireSonVivant(const RozuriruveUI::Environnement& environnement)
{
    auto* contenu = new QWidget;
    auto* rangee = new QHBoxLayout(contenu);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(12);
    sonVivant_ = new InterrupteurDoux(texteQt("Son vivant"), prefs_.sonVivant(), environnement);
    connect(sonVivant_, &InterrupteurDoux::basculeDemandee, this, [this](bool vivant) {
        // Written before synchroniser, which is given no value: called the other way round, it
        // would run while the setting still held the old one.
        prefs_.sonVivant.affecter(vivant);
        // Every sound playing takes the slow drift, or loses it, at once.
        orchestre_.sons().synchroniser();
    });
    rangee->addWidget(sonVivant_, 0, Qt::AlignVCenter);
    rangee->addWidget(
        texteTheme(texteQt("Son vivant : il varie doucement tout seul, pour ne pas lasser"), 13, Reverie::encre()), 1,
        Qt::AlignVCenter);
    return new Carte(contenu, Carte::rayonParDefaut, Carte::paddingParDefaut);
}

// The flag `bruits` selects three things together: the sounds kept, the vector that receives their
// rows, and the member that remembers the card.
QWidget* SonsVue::construireSection(std::string_view titre, bool bruits,
                                    const RozuriruveUI::Environnement& environnement)
{
    auto* section = new QWidget;
    auto* pile = new QVBoxLayout(section);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(8);
    pile->addWidget(TitreSection::encadre(titre));

    auto* liste = new QWidget;
    RozuriruveReverie::carteReverie(*liste, Carte::rayonParDefaut);
    auto* lignes = new QVBoxLayout(liste);
    // Without margins or spacing, rows and rules touch each other and reach the edges of the card.
    lignes->setContentsMargins(0, 0, 0, 0);
    lignes->setSpacing(0);
    // A reference, so the rows land in the member itself. Building the same section twice would
    // append to the rows already there.
    std::vector<LigneSon*>& rangees = bruits ? bruits_ : ambiances_;
    for (const Sonotheque::SonPropose& son : orchestre_.sons().sonsProposes()) {
        // Keeps a sound when having a `bruit` matches the flag. For the "Ambiance" list the flag
        // is false: a sound with a `bruit` gives true != false and is skipped, one without gives
        // false != false and stays.
        if (son.bruit.has_value() != bruits) continue;
        // A rule goes before each row but the first, so three rows get two rules. Testing the rows
        // kept, not the position in the catalogue, avoids a rule at the top when the first sounds
        // were skipped.
        if (!rangees.empty()) lignes->addWidget(new Filet(Reverie::surfaceCreuse()));
        rangees.push_back(new LigneSon(son, orchestre_, prefs_, environnement));
        lignes->addWidget(rangees.back());
    }
    (bruits ? listeBruits_ : listeAmbiances_) = liste;
    pile->addWidget(liste);
    return section;
}

// Safe to call for any change, in any order: it takes no argument and derives everything from the
// settings, the library and the session.
void SonsVue::actualiser()
{
    pastille_->texte().setTexte(texteQt(prefs_.sonVivant() ? "Son vivant · il varie tout seul" : "Son fixe"));
    titre_->setTexte(versQt(resumeSons(prefs_.sonsActifs(), orchestre_.sons().sonsProposes())));
    const bool enEcoute = orchestre_.sons().ecouteHorsSeance();
    // Changed only when the title differs: dragging the volume also brings calls here, and those
    // leave the button's label alone.
    if (ecouter_->label().title != etiquetteEcoute(enEcoute).title) ecouter_->setLabel(etiquetteEcoute(enEcoute));
    ecouter_->setEnabled(orchestre_.seance().etat().estAucuneSeance());
    // A value asked for by the slider comes back here once stored, so the control ends on what the
    // setting holds; the switch below follows the same path.
    volumeGeneral_->setValeur(prefs_.volumeGeneral());
    sonVivant_->setChecked(prefs_.sonVivant());
}

} // namespace Zidedevovozez

#include "moc_SonsVue.cpp"
