/*
 * Builds the settings tab as one column of cards, each made by its own function and bound to the
 * preferences. Controls write to the preferences, and the texts that depend on them are redrawn
 * from change signals, so the two directions stay separate. The companion is called directly by
 * the mascot card's controls, after the preference is written. What no signal followed here
 * announces, such as the notch's width, is read again when the tab is shown.
 */
#include "Zidedevovozez/Panneau/ReglagesVue.hpp"

#include "RozuriruveReverie/BoutonPilule.hpp"
#include "RozuriruveReverie/EncadreReverie.hpp"
#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveUI/SegmentedRow.hpp"
#include "RozuriruveUI/StyledButton.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "Zidedevovozez/Coeur/Compagnon.hpp"
#include "Zidedevovozez/Coeur/ControleurMisesAJour.hpp"
#include "Zidedevovozez/Coeur/Orchestre.hpp"
#include "Zidedevovozez/Panneau/BasculeReglage.hpp"
#include "Zidedevovozez/Panneau/Ciels.hpp"
#include "Zidedevovozez/Panneau/Mots.hpp"
#include "Zidedevovozez/Panneau/PasAPas.hpp"
#include "Zidedevovozez/Panneau/PastilleTexte.hpp"
#include "Zidedevovozez/Panneau/Pont.hpp"
#include "Zidedevovozez/Panneau/SectionAppsDistrayantes.hpp"
#include "Zidedevovozez/Panneau/SectionNotifications.hpp"
#include "Zidedevovozez/Panneau/SectionReglages.hpp"
#include "Zidedevovozez/Panneau/TextesBureau.hpp"
#include "Zidedevovozez/Panneau/TextesPanneau.hpp"
#include "Zidedevovozez/Panneau/TitreEncadre.hpp"

#include <QBoxLayout>
#include <QComboBox>

namespace Zidedevovozez {

namespace Reverie = RozuriruveReverie::Reverie;

namespace {

constexpr double tailleTitre = 32;

// Gives the order of the choices in the picker, and is searched again to turn a chosen identifier
// back into a placement.
constexpr Preferences::Emplacement emplacements[] = {
    Preferences::Emplacement::automatique, Preferences::Emplacement::encoche, Preferences::Emplacement::fenetre};

} // namespace

std::string ReglagesVue::versionAffichee(const std::string& version)
{
    return version.empty() ? std::string("-") : version;
}

// The order of the calls is the order of the cards on screen. The sections receive the view's own
// copies of the two service bundles, not the constructor's arguments, so a reference kept by one
// of them does not depend on the caller's objects.
ReglagesVue::ReglagesVue(Orchestre& orchestre, Preferences& prefs, const ServicesPanneau& services,
                         const ServicesReglages& reglages, QWidget* parent)
    : QWidget(parent), orchestre_(orchestre), prefs_(prefs), services_(services), reglages_(reglages)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* pile = new QVBoxLayout(this);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(espacement);
    pile->addWidget(construireEntete());
    pile->addWidget(construirePomodoro());
    apps_ = new SectionAppsDistrayantes(orchestre_, prefs_, services_, reglages_);
    pile->addWidget(apps_);
    notifications_ = new SectionNotifications(prefs_, services_, reglages_);
    pile->addWidget(notifications_);
    pile->addWidget(construireMascotte());
    pile->addWidget(construireCarnet());
    pile->addWidget(construireMisesAJour());
    // Given more height than it needs (a scrolling area filled to its view), the tab keeps to the top.
    pile->addStretch(1);
}

QWidget* ReglagesVue::construireEntete()
{
    auto* contenu = new QWidget;
    auto* pile = new QVBoxLayout(contenu);
    pile->setContentsMargins(22, 20, 22, 22);
    pile->setSpacing(10);
    pastille_ = new PastilleTexte;
    pile->addWidget(pastille_, 0, Qt::AlignLeft);
    titre_ = new TitreEncadre({}, tailleTitre);
    pile->addWidget(titre_);
    // Only the three settings that the header shows are followed; one added to its texts must be
    // added to this list too. The links belong to the card's content, so they end with it.
    for (const auto* reglage : {&prefs_.minutesPauseCourte, &prefs_.cycles, &prefs_.minutesTravail})
        suivre(*contenu, reglage->changement(), [this](const std::int64_t&) { actualiserEntete(); });
    actualiserEntete();
    return new RozuriruveReverie::EncadreReverie(Ciels::reglages(), contenu, 0, 28);
}

void ReglagesVue::actualiserEntete()
{
    // Values fill the placeholders in list order: with a short pause of 5, 4 cycles and 25 minutes
    // of work, the keys read "Pomodoro · pauses de 5 min" and "4 cycles de 25 minutes".
    pastille_->texte().setTexte(texteQt("Pomodoro · pauses de %lld min", {prefs_.minutesPauseCourte()}));
    titre_->setTexte(texteQt("%lld cycles de %lld minutes", {prefs_.cycles(), prefs_.minutesTravail()}));
}

SectionReglages* ReglagesVue::construirePomodoro()
{
    auto* section = new SectionReglages("Pomodoro");
    // Each row pairs a label with the setting it edits and that setting's bounds. The setting is
    // held by reference because the stepper writes to the preference itself; the table is local
    // and may go once the steppers are built, as they copy the key and the bounds.
    const struct
    {
        const char* cle;
        Preference<std::int64_t>& reglage;
        PasAPas::Bornes bornes;
    } pas[] = {
        {"Travail : %lld min", prefs_.minutesTravail, Preferences::bornesMinutesTravail},
        {"Pause courte : %lld min", prefs_.minutesPauseCourte, Preferences::bornesMinutesPauseCourte},
        {"Pause longue : %lld min", prefs_.minutesPauseLongue, Preferences::bornesMinutesPauseLongue},
        {"Séance de %lld cycles", prefs_.cycles, Preferences::bornesCycles},
        {"Durée libre : %lld min", prefs_.minutesLibre, Preferences::bornesMinutesLibre},
    };
    // The rows' order is also the order that pasAPas() promises to its callers.
    for (const auto& p : pas) {
        pasAPas_.push_back(new PasAPas(p.cle, p.reglage, p.bornes, services_.environnement));
        section->ajouter(pasAPas_.back());
    }
    return section;
}

SectionReglages* ReglagesVue::construireMascotte()
{
    auto* section = new SectionReglages("La mascotte");
    std::vector<RozuriruveUI::Choix> choix;
    // A placement's text form serves as its identifier and its title as the caption. The title
    // function is qualified because the member titre() would hide it here.
    for (const Preferences::Emplacement e : emplacements)
        choix.push_back({std::string(Fondation::texte(e)), versQt(Zidedevovozez::titre(e))});
    // The picker's title names it for accessibility only.
    emplacement_ = new RozuriruveUI::SegmentedRow(
        {}, std::move(choix), std::string(Fondation::texte(prefs_.emplacement())), services_.environnement);
    const QString nom = texteQt("Où elle vit");
    emplacement_->segments().setAccessibleName(nom);
    emplacement_->menu().setAccessibleName(nom);
    // Finds the placement whose text form equals the chosen identifier; an unknown identifier
    // matches none and changes nothing. A placement that is already stored is skipped, so setting
    // the picker from the preference cannot lead to a second write or refresh. The preference is
    // written before the companion is refreshed.
    connect(emplacement_, &RozuriruveUI::SegmentedRow::selectionChanged, this, [this](const QString& id) {
        for (const Preferences::Emplacement e : emplacements) {
            if (Fondation::texte(e) != id.toStdString() || e == prefs_.emplacement()) continue;
            prefs_.emplacement.affecter(e);
            reglages_.compagnon.actualiser();
        }
    });
    // Keeps the picker in step when the placement is changed from elsewhere. The handler also
    // writes to texteEncoche_, which is still null at this point, so the placement must not change
    // before that text is created below.
    suivre(*emplacement_, prefs_.emplacement.changement(), [this](const Preferences::Emplacement& e) {
        emplacement_->setSelection(std::string(Fondation::texte(e)));
        actualiserEncoche();
    });
    section->ajouter(emplacement_, Qt::AlignLeft);

    texteEncoche_ = SectionReglages::indice({});
    section->ajouter(texteEncoche_);
    actualiserEncoche();

    // Switching it on shows the companion at once, even with no session. Switching it off hides
    // the companion only when no session exists; during one it stays on screen.
    mascotteToujours_ = new BasculeReglage("La garder à l'écran entre les séances", prefs_.mascotteToujours,
                                           services_.environnement, [this](bool garder) {
                                               if (garder)
                                                   reglages_.compagnon.montrer();
                                               else if (orchestre_.seance().etat().estAucuneSeance())
                                                   reglages_.compagnon.cacher(0);
                                           });
    section->ajouter(mascotteToujours_);
    return section;
}

void ReglagesVue::actualiserEncoche()
{
    // The width is asked of the companion at each call and not stored, so the sentence matches the
    // current screen. A width of 0 selects the text for a screen without a notch.
    texteEncoche_->setTexte(
        texteQt(reglages_.compagnon.largeurEncoche() > 0
                    ? "Ton écran a une encoche : en automatique, elle dort dessous."
                    : "Pas d'encoche sur cet écran : elle vit dans une petite fenêtre que tu peux déplacer."));
}

SectionReglages* ReglagesVue::construireCarnet()
{
    auto* section = new SectionReglages("Carnet");
    texteCarnet_ = texteTheme({}, 13, Reverie::encre());
    section->ajouter(texteCarnet_);
    // How the key reaches us on this desktop, once known; nothing when it works everywhere.
    noteCarnet_ = SectionReglages::indice({});
    section->ajouter(noteCarnet_);
    // One function serves both the first display and later changes, so the phrase and its note are
    // replaced together and an old note cannot stay beside a new phrase. It captures only the
    // view, which lets the signal link keep a copy after this function returns.
    const auto actualiser = [this](const Plateforme::RaccourciGlobal::Inscription& inscription) {
        const auto texte = TextesBureau::carnet(inscription, reglages_.session.wayland);
        texteCarnet_->setTexte(versQt(texte.phrase));
        SectionReglages::montrerIndice(*noteCarnet_, texte.note);
    };
    // The hot key service may be absent. The card then follows no signal and shows the texts for a
    // default registration instead of staying blank.
    if (reglages_.raccourci) suivre(*section, reglages_.raccourci->changement, actualiser);
    actualiser(reglages_.raccourci ? reglages_.raccourci->valeur() : Plateforme::RaccourciGlobal::Inscription{});
    return section;
}

SectionReglages* ReglagesVue::construireMisesAJour()
{
    auto* section = new SectionReglages("Mises à jour");
    // Set once, since the version does not change while the view lives; an empty version shows as
    // "-".
    texteVersion_ = SectionReglages::indice(
        texteQt("Version %@. Les nouvelles versions arrivent par le gestionnaire de paquets du système.",
                {versionAffichee(reglages_.version)}));
    section->ajouter(texteVersion_);
    misesAJour_ =
        new RozuriruveUI::StyledButton({texteQt("Rechercher les mises à jour…"), {}},
                                       RozuriruveReverie::BoutonPilule::piluleContour(), services_.environnement);
    // The button only passes the request on to the update controller; nothing in this card
    // displays a result.
    connect(misesAJour_, &QAbstractButton::clicked, this, [this] { reglages_.misesAJour.rechercher(); });
    section->ajouter(misesAJour_, Qt::AlignLeft);
    return section;
}

void ReglagesVue::showEvent(QShowEvent* evenement)
{
    // The screen may have changed while the tab was away.
    actualiserEncoche();
    QWidget::showEvent(evenement);
}

} // namespace Zidedevovozez

#include "moc_ReglagesVue.cpp"
