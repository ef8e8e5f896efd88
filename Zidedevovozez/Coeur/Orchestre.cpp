#include "Zidedevovozez/Coeur/Orchestre.hpp"

#include "Fondation/HorlogeSysteme.hpp"
#include "Fondation/Loc.hpp"
#include "Fondation/Texte.hpp"
#include "Seance/ErreurDeSeance.hpp"
#include "Zidedevovozez/Coeur/CompagnonNul.hpp"
#include "Zidedevovozez/Coeur/Raccourcis.hpp"
#include "Zidedevovozez/Coeur/RespirationNulle.hpp"
#include "Zidedevovozez/Coeur/Verification.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <set>
#include <variant>

namespace Zidedevovozez {

using Seance::Evenement;

namespace {

/// One handler per case of a variant, for `std::visit`: a case without its handler does not compile.
template <class... Cas> struct ParCas : Cas...
{
    using Cas::operator()...;
};
template <class... Cas> ParCas(Cas...) -> ParCas<Cas...>;

std::shared_ptr<Fondation::Horloge> ouSysteme(std::shared_ptr<Fondation::Horloge> horloge)
{
    return horloge ? std::move(horloge) : std::make_shared<Fondation::HorlogeSysteme>();
}

/// An hour of the settings for the engine: a hand-edited number far out of range must not wrap around on its
/// way to an `int` (the journal keeps it within 0…23 in any case).
int heureDeBascule(std::int64_t heure)
{
    return static_cast<int>(std::clamp<std::int64_t>(heure, 0, 23));
}

/// A count of the settings as an `int`, saturated; the engine refuses what is out of its own range.
int enEntier(std::int64_t n)
{
    return static_cast<int>(
        std::clamp<std::int64_t>(n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

// -- Construction -------------------------------------------------------------------------------------------

Orchestre::Orchestre(Preferences& prefs, Fondation::Planificateur& planificateur, Parties parties)
    : prefs_(prefs), planificateur_(planificateur), horlogeSysteme_(ouSysteme(std::move(parties.horlogeSysteme))),
      compagnon_(parties.compagnon ? std::move(parties.compagnon) : std::make_shared<CompagnonNul>(planificateur)),
      respiration_(parties.respiration ? std::move(parties.respiration) : std::make_shared<RespirationNulle>()),
      lancerRaccourci_(std::move(parties.lancerRaccourci)), mascotte_(planificateur, horlogeSysteme_),
      sons_(prefs, planificateur, std::move(parties.dossierSons), std::move(parties.fabriqueMelangeur),
            std::move(parties.chargeur)),
      seance_(std::move(parties.dossierJournal), ouSysteme(std::move(parties.horloge)),
              heureDeBascule(prefs.heureDeBascule()), seuilFauxDepart, seuilDecrochageProlonge),
      observateur_(Signaux::Reglages({}, tolerance, toleranceRetour, delaiDistractionProlongee, seuilAssoupi,
                                     seuilAbsent, true, {}),
                   std::move(parties.sources), planificateur, horlogeSysteme_, intervalleObservation)
{
    if (!lancerRaccourci_) {
        lancerRaccourci_ = [raccourcis = std::make_shared<Raccourcis>(planificateur)](std::string_view nom) {
            raccourcis->lancer(nom);
        };
    }

    const Fondation::Vie::Temoin vie = vie_.temoin();
    sons_.enSeance = [vie, this] {
        bool enSeance = false;
        vie.pendant([&] { enSeance = !seance_.etat().estAucuneSeance(); });
        return enSeance;
    };
    sons_.quandSonAjoute = [vie, this] { vie.pendant([&] { mascotte_.membrane.onduler(amplitudeOndulation); }); };
    abonnement_ =
        seance_.abonner([vie, this](const Evenement& e) { vie.pendant([&] { recevoirEvenementSeance(e); }); });
    abonnementSignaux_ = observateur_.quandEvenement.connecter(
        [vie, this](const Signaux::Evenement& e) { vie.pendant([&] { recevoirEvenementSignaux(e); }); });

    appliquerReglagesObservation();

    if (const auto& restauree = seance_.seance()) {
        planificateur_.prochainTour([vie, this, id = restauree->id] {
            vie.pendant([&] {
                // A command may have ended the restored session before this turn (its end already ran), and
                // started another (whose own start-up runs).
                if (seance_.seance() && seance_.seance()->id == id) reactionAuDebut(true);
            });
        });
    }
}

Orchestre::~Orchestre()
{
    vie_.finir();
    suivi_.annuler();
    minuterie_.annuler();
}

// -- Commands -----------------------------------------------------------------------------------------------

void Orchestre::lancer(std::string_view intention)
{
    const Seance::ModeDeSeance mode = modeDepuisPreferences();
    try {
        seance_.commencer(intention, mode);
    } catch (const Seance::ErreurDeSeance&) {
        erreur_.modifier(Fondation::Loc::texte(messageRefusDuDebut));
        return;
    }
    bilanAMontrer_.modifier(std::nullopt);
    fauxDepart_.modifier(false);
}

void Orchestre::terminer()
{
    // Counted before the end, so that a false start can say how many thoughts it kept.
    penseesDuFauxDepart_.modifier(seance_.etat().estAucuneSeance() ? 0 : seance_.instantane().nombreDePensees);
    try {
        seance_.terminer();
    } catch (const Seance::ErreurDeSeance&) {
        // No session: nothing to end. The outcome of an end comes back as the engine's event.
    }
}

void Orchestre::noter(std::string_view texte)
{
    if (Fondation::Texte::rogner(texte).empty()) return;
    try {
        seance_.noterPensee(texte);
    } catch (const Seance::ErreurDeSeance&) {
        // No session to note it in.
    }
}

void Orchestre::fermerBilan(std::string_view ceQueJaiFait)
{
    if (const auto& bilan = bilanAMontrer(); bilan && !Fondation::Texte::rogner(ceQueJaiFait).empty()) {
        try {
            seance_.noterCeQueJaiFait(ceQueJaiFait, bilan->id);
        } catch (const Seance::ErreurDeSeance&) {
            // The session is no longer in today's journal (a new day began meanwhile).
        }
    }
    bilanAMontrer_.modifier(std::nullopt);
    if (!prefs_.mascotteToujours()) compagnon_->cacher(delaiCacherApresBilan);
}

void Orchestre::appliquerReglagesObservation()
{
    std::set<std::string> apps;
    // The application itself is never a distraction, even listed under another letter case by an earlier version.
    for (const auto& app : prefs_.appsDistrayantes())
        if (Fondation::Texte::enMinuscules(app) != identiteApplication) apps.insert(app);
    observateur_.changerReglages(Signaux::Reglages(std::move(apps), tolerance, toleranceRetour,
                                                   delaiDistractionProlongee, seuilAssoupi, seuilAbsent, true,
                                                   {std::string(identiteApplication)}));
}

Seance::ModeDeSeance Orchestre::modeDepuisPreferences() const
{
    switch (prefs_.facon()) {
    case Preferences::Facon::pomodoro: {
        Seance::ReglagesPomodoro reglages;
        reglages.travail = Preferences::enSecondes(prefs_.minutesTravail());
        reglages.pauseCourte = Preferences::enSecondes(prefs_.minutesPauseCourte());
        reglages.pauseLongue = Preferences::enSecondes(prefs_.minutesPauseLongue());
        reglages.cyclesAvantPauseLongue = 4; // fixed: not a setting
        reglages.cyclesPrevus = enEntier(prefs_.cycles());
        return Seance::ModeDeSeance::pomodoro(reglages);
    }
    case Preferences::Facon::libre:
        return Seance::ModeDeSeance::libre(Preferences::enSecondes(prefs_.minutesLibre()));
    case Preferences::Facon::sansFin:
        return Seance::ModeDeSeance::libre(std::nullopt);
    }
    return Seance::ModeDeSeance::libre(std::nullopt);
}

// -- Engine events ------------------------------------------------------------------------------------------

template <class Action> void Orchestre::avecLeMelangeur(Action&& action)
{
    if (Sons::Melangeur* melangeur = sons_.melangeur()) action(*melangeur);
}

void Orchestre::arreterLeSautillement()
{
    mascotte_.sautillement = false;
    mascotte_.prochainSautillement = Mascotte::futurLointain;
}

void Orchestre::recevoirEvenementSeance(const Evenement& evenement)
{
    std::visit(ParCas{
                   [&](const Evenement::SeanceCommencee&) { reactionAuDebut(false); },
                   [&](const Evenement::TravailCommence&) {
                       mascotte_.endormir();
                       avecLeMelangeur([](Sons::Melangeur& m) { m.reprendre(fonduPause); });
                   },
                   [](const Evenement::TempsEcoule&) {},
                   [&](const Evenement::PauseCommencee&) {
                       mascotte_.reveiller(false);
                       mascotte_.sautillement = true;
                       mascotte_.prochainSautillement = mascotte_.maintenant() + delaiPremierSautillement;
                       avecLeMelangeur([](Sons::Melangeur& m) { m.mettreEnPause(fonduPause); });
                   },
                   [](const Evenement::PauseSautee&) {},
                   [&](const Evenement::Suspendue&) {
                       mascotte_.reveiller(false);
                       avecLeMelangeur([](Sons::Melangeur& m) { m.mettreEnPause(fonduPause); });
                   },
                   [&](const Evenement::Reprise&) {
                       arreterLeSautillement();
                       mascotte_.endormir();
                       avecLeMelangeur([](Sons::Melangeur& m) { m.reprendre(fonduPause); });
                   },
                   [&](const Evenement::PenseeNotee&) { mascotte_.membrane.onduler(amplitudeOndulation); },
                   [](const Evenement::Absence&) {},
                   [](const Evenement::Retour&) {},
                   [&](const Evenement::Decrochage&) { mascotte_.entrouvrirOeil(true); },
                   [](const Evenement::RetourAuTravail&) {},
                   [&](const Evenement::SeanceTerminee& e) {
                       arreterLeSautillement();
                       mascotte_.reveiller(true);
                       bilanAMontrer_.modifier(e.bilan);
                       fin();
                   },
                   [&](const Evenement::SeanceInachevee& e) {
                       arreterLeSautillement();
                       mascotte_.reveiller(false);
                       bilanAMontrer_.modifier(e.bilan);
                       fin();
                   },
                   [&](const Evenement::PauseEcoulee&) { mascotte_.membrane.onduler(amplitudeOndulation); },
                   [&](const Evenement::DecrochageProlonge&) { mascotte_.redresser(); },
                   [&](const Evenement::FauxDepart&) {
                       arreterLeSautillement();
                       mascotte_.reveiller(false);
                       fauxDepart_.modifier(true);
                       fin();
                       if (!prefs_.mascotteToujours()) compagnon_->cacher(delaiCacherApresFauxDepart);
                   },
                   [](const Evenement::NouvelleJournee&) {},
               },
               evenement.cas);
}

// -- Observer events ----------------------------------------------------------------------------------------

void Orchestre::recevoirEvenementSignaux(const Signaux::Evenement& evenement)
{
    if (seance_.etat().estAucuneSeance()) return;
    using E = Signaux::Evenement;
    const auto retour = [&] {
        seance_.signalerRetour();
        seance_.actualiser();
    };
    std::visit(ParCas{
                   [&](const E::Distraction& d) {
                       seance_.signalerDecrochage(d.app.nom);
                       // The engine may have ended or paused the session from a receiver of the décrochage.
                       if (seance_.etat().estTravail() && prefs_.demanderSiSur())
                           respiration_->montrer(d.app, seance_.intention().value_or(""));
                   },
                   [](const E::DistractionProlongee&) {}, // the engine announces it itself
                   [&](const E::RetourAuTravail&) {
                       seance_.signalerRetourAuTravail();
                       respiration_->fermer();
                   },
                   [&](const E::Revenu&) { retour(); },
                   [](const E::Assoupi&) {},
                   [&](const E::Absent&) {
                       // Idle since the threshold, on the system's date: the engine's clock may be a test's.
                       seance_.signalerAbsence(horlogeSysteme_->maintenant() - observateur_.reglages().seuilAbsent,
                                               Seance::RaisonAbsence::inactivite);
                   },
                   [&](const E::Verrouille&) {
                       seance_.signalerAbsence(std::nullopt, Seance::RaisonAbsence::ecranVerrouille);
                   },
                   [&](const E::Deverrouille&) { retour(); },
                   [](const E::EcranEteint&) {},
                   [](const E::EcranRallume&) {},
                   [&](const E::MacEnVeille&) { seance_.signalerAbsence(std::nullopt, Seance::RaisonAbsence::veille); },
                   [&](const E::MacReveille&) { retour(); },
                   [&](const E::CameraAllumee&) { mascotte_.discrete = true; },
                   [&](const E::CameraEteinte&) { mascotte_.discrete = false; },
                   [](const E::MicroAllume&) {},
                   [](const E::MicroEteint&) {},
               },
               evenement.cas);
}

// -- A session's start-up and end ---------------------------------------------------------------------------

void Orchestre::reactionAuDebut(bool reprise)
{
    if (reprise) {
        // A restored session shows its mascot as it was before the restart: asleep, eyes shut, melted to the
        // phase's progress, from the first frame on.
        battement();
        mascotte_.endormirAussitot();
    } else if (prefs_.emplacement() == Preferences::Emplacement::fenetre || compagnon_->largeurEncoche() <= 0) {
        mascotte_.reinitialiser(); // in the notch, the mascot keeps its state
    }
    if (verificationEnCours) return;

    compagnon_->montrer();

    // A start-up still pending for an earlier session must not run for this one.
    if (gardeDemarrage_) *gardeDemarrage_ = true;
    auto garde = std::make_shared<bool>(false);
    gardeDemarrage_ = garde;
    const Fondation::Vie::Temoin vie = vie_.temoin();
    const auto demarrage = [vie, this, garde] { vie.pendant([&] { apresDemarrage(garde); }); };
    if (reprise) {
        planificateur_.apres(delaiRentreeApresReprise,
                             [vie, this] { vie.pendant([&] { compagnon_->rentrerPanneaux(); }); });
        apresDemarrage(garde);
    } else {
        // Whichever comes first starts the companions: the panels in the notch, or the fallback.
        compagnon_->rentrerPanneaux(demarrage);
        planificateur_.apres(delaiDemarrage, demarrage);
    }

    suivi_.annuler();
    suivi_ = seance_.surveiller(planificateur_);
    minuterie_.annuler();
    minuterie_ = planificateur_.repeter(periodeBattement, [vie, this] { vie.pendant([&] { battement(); }); });
}

void Orchestre::apresDemarrage(const std::shared_ptr<bool>& garde)
{
    if (*garde) return;
    *garde = true;
    if (seance_.etat().estAucuneSeance()) return; // ended meanwhile
    appliquerReglagesObservation();
    observateur_.demarrer();
    sons_.demarrerSons();
    if (prefs_.couperNotifications()) lancerRaccourci(prefs_.raccourciDebut());
}

void Orchestre::fin()
{
    if (verificationEnCours) return;
    observateur_.arreter();
    suivi_.annuler();
    suivi_ = {};
    minuterie_.annuler();
    minuterie_ = {};
    respiration_->fermer();
    if (!sons_.ecouteHorsSeance()) avecLeMelangeur([](Sons::Melangeur& m) { m.terminerSeance(fonduFin); });
    // Started before this returns: the end of a session may be the last thing the process does.
    if (prefs_.couperNotifications()) lancerRaccourci(prefs_.raccourciFin());
}

void Orchestre::lancerRaccourci(const std::string& nom)
{
    try {
        lancerRaccourci_(nom);
    } catch (const std::exception&) {
        // The user's shortcuts are a convenience: their failures are never reported.
    }
}

void Orchestre::battement()
{
    // What the session's snapshot says of the phase, read from the record without building the snapshot (its
    // intention, plans and ranges): the beat runs twice a second for the whole session.
    const std::optional<Seance::SeanceEnCours>& seance = seance_.seance();
    if (!seance || seance->tranches.empty()) return;
    const Seance::Tranche& tranche = seance->derniereTranche();
    if (!tranche.genre.etat().estTravail()) return; // the progress stays as it was through suspensions and pauses
    const double tempsDansLaPhase = seance->tempsDeTravail(seance_.horloge()->maintenant(), tranche.genre.cycle());
    const std::optional<double> tempsPrevu = seance->mode.travailParCycle();
    double avancement = 0;
    if (tempsPrevu && *tempsPrevu > 0)
        avancement = tempsDansLaPhase / *tempsPrevu;
    else
        avancement = 1 - std::exp(-tempsDansLaPhase / constanteSansFin);
    // A date moved back gives a negative time in the phase: the mascot's progress stays a fraction.
    mascotte_.avancement = std::clamp(avancement, 0.0, 1.0);
}

} // namespace Zidedevovozez
