// What the coordinator does when something happens: each engine event and each observer event, the start-up of
// a session's companions and its guard, the end of a session, and the mascot's progress.

#include "Zidedevovozez/Coeur/Orchestre.hpp"
#include "support/OrchestreEssai.hpp"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace Zidedevovozez;
using Essai::BancOrchestre;
using Fondation::Instant;
using Textes = std::vector<std::string>;
using SE = Seance::Evenement;
using SiE = Signaux::Evenement;

namespace {

const Signaux::FicheApp jeu{"org.exemple.Jeu", "Jeu"};
const Signaux::FicheApp video{"org.exemple.Video", "Vidéo"};

/// A session of four 25-minute cycles in its work, its companions started, the sounds at full level, and the
/// shortcuts on.
void enTravail(BancOrchestre& b)
{
    b.prefs.couperNotifications.affecter(true);
    b.construire().lancer("Rapport");
    // Two seconds go past the 1.5 s fallback of the start-up, so observer, mixer and start
    // shortcut are in place whichever trigger fired.
    b.avancer(2);
    b.melangeur().rendre(5.5); // past the 5 s fade-in
    // The calls recorded by the start-up are dropped, so that the expectations list only what the
    // tested event adds.
    b.compagnon->appels.clear();
    b.raccourcis.clear();
}

/// What the coordinator's reactions may change, gathered to compare a whole state at once.
struct EtatVisible
{
    // The mascot.
    bool endormie = false;
    Instant debutSommeil;
    std::optional<Mascotte::Reveil> reveil;
    double ouvertureGauche = 0;
    double ouvertureDroite = 0;
    double avancement = 0;
    bool sautillement = false;
    Instant prochainSautillement;
    std::optional<Mascotte::OeilEntrouvert> oeilEntrouvert;
    std::optional<Instant> redressement;
    bool discrete = false;
    // The ring's speeds, in which a ripple shows at once; see `ondulee`.
    Membrane::Anneau vitesses{};
    // The coordinator and what it drives.
    std::optional<Seance::Bilan> bilanAMontrer;
    bool fauxDepart = false;
    bool suivi = false;
    bool observateur = false;
    bool melangeurEnPause = false;
    bool melangeurEnSeance = false;
    Textes compagnon;
    int fermeturesDeLaCarte = 0;
    Textes raccourcis;

    // The values below follow the order of the fields, on which this initialisation relies. A
    // field added or moved above must be added or moved here too: two swapped booleans would still
    // compile.
    static EtatVisible de(BancOrchestre& b)
    {
        Orchestre& o = b.o();
        const Mascotte& m = o.mascotte();
        // Null as long as no mixer has been created; both mixer fields then read as false.
        Sons::Melangeur* melangeur = o.sons().melangeur();
        return {m.endormie,
                m.debutSommeil,
                m.reveil,
                m.ouvertureGauche,
                m.ouvertureDroite,
                m.avancement,
                m.sautillement,
                m.prochainSautillement,
                m.oeilEntrouvert,
                m.redressement,
                m.discrete,
                m.membrane.v,
                o.bilanAMontrer(),
                o.fauxDepart(),
                o.suiviEnCours(),
                o.observateur().enMarche(),
                melangeur && melangeur->enPause(),
                melangeur && melangeur->seanceEnCours(),
                b.compagnon->appels,
                b.respiration->fermetures,
                b.raccourcis};
    }

    /// One expectation per field, named, so that a failure says what differs.
    static void comparer(const EtatVisible& attendu, const EtatVisible& obtenu)
    {
// The test on `==` with the field's name avoids printing values that may have no readable form.
// The two lists of texts use `EXPECT_EQ` instead, as their contents help to understand a failure.
#define ZDZ_CHAMP(c) EXPECT_TRUE(attendu.c == obtenu.c) << #c
        ZDZ_CHAMP(endormie);
        ZDZ_CHAMP(debutSommeil);
        ZDZ_CHAMP(reveil);
        ZDZ_CHAMP(ouvertureGauche);
        ZDZ_CHAMP(ouvertureDroite);
        ZDZ_CHAMP(avancement);
        ZDZ_CHAMP(sautillement);
        ZDZ_CHAMP(prochainSautillement);
        ZDZ_CHAMP(oeilEntrouvert);
        ZDZ_CHAMP(redressement);
        ZDZ_CHAMP(discrete);
        ZDZ_CHAMP(vitesses);
        ZDZ_CHAMP(bilanAMontrer);
        ZDZ_CHAMP(fauxDepart);
        ZDZ_CHAMP(suivi);
        ZDZ_CHAMP(observateur);
        ZDZ_CHAMP(melangeurEnPause);
        ZDZ_CHAMP(melangeurEnSeance);
        EXPECT_EQ(attendu.compagnon, obtenu.compagnon);
        ZDZ_CHAMP(fermeturesDeLaCarte);
        EXPECT_EQ(attendu.raccourcis, obtenu.raccourcis);
#undef ZDZ_CHAMP
    }
};

/// The mascot woken as `reveiller` does, at the mascot's clock `a`.
void reveillee(EtatVisible& e, Instant a, double elan)
{
    e.endormie = false;
    // `elan` is 520 for a finished session, and 260 for a pause, a suspension, an unfinished
    // session or a false start. The date is that of the mascot's last frame, not that of the
    // event.
    e.reveil = Mascotte::Reveil{a, elan, false};
    // Wider than the 1 of a fresh mascot, so a wake-up cannot be mistaken for a reset.
    e.ouvertureGauche = e.ouvertureDroite = 1.2;
    e.avancement = 0;
}
// The flag and the date of the next hop go together when a session resumes or ends: a date left
// behind would differ from the expected `futurLointain`.
void sansSautillement(EtatVisible& e)
{
    e.sautillement = false;
    e.prochainSautillement = Mascotte::futurLointain;
}
/// The end of a session: observer, loops and card stopped, sounds faded out, the end shortcut.
void finie(EtatVisible& e)
{
    e.suivi = false;
    e.observateur = false;
    e.melangeurEnSeance = false;
    e.melangeurEnPause = false;
    // The closing is asked for even when no card is shown: the engine cases open none, and the
    // count still rises by one.
    e.fermeturesDeLaCarte += 1;
    e.raccourcis.push_back("Zidedevovozez fin");
}
Membrane::Anneau ondulee(const Membrane& membrane)
{
    // The ripple runs on a copy, which gives the expected speeds without touching the mascot. The
    // strength, 140, has to match the one the coordinator uses.
    Membrane copie = membrane;
    copie.onduler(140);
    return copie.v;
}

Seance::Bilan unBilan(const char* intention)
{
    Seance::Bilan bilan;
    bilan.intention = intention;
    // One cycle of 25 minutes, in seconds. The remaining fields keep their defaults, and the
    // summary is compared as a whole.
    bilan.tempsDeTravail = 1500;
    return bilan;
}

} // namespace

// -- Engine events ------------------------------------------------------------------------------------------

TEST(OrchestreEvenementsSeance, ChaqueEvenementDuMoteur)
{
    struct Contexte
    {
        BancOrchestre& b;
        /// The mascot's clock: the date of its last frame, set apart from now.
        Instant tic;
    };
    struct Cas
    {
        const char* nom;
        SE evenement;
        // Runs before the state is captured, so what it changes is part of the starting point and
        // not of the event's effects.
        std::function<void(Contexte&)> preparer;
        // Turns the state captured before the event into the one expected after it. A field it
        // leaves alone must not change.
        std::function<void(EtatVisible&, const Contexte&)> attendu;
    };
    const auto rien = [](Contexte&) {};
    // Pauses the mixer beforehand, so that its resumption by the event can be seen.
    const auto pause = [](Contexte& c) { c.b.melangeur().mettreEnPause(1.0); };
    // Still a full check: each field compared must have the value it had before the event.
    const auto aucunEffet = [](EtatVisible&, const Contexte&) {};
    const Seance::Bilan bilan = unBilan("Rapport");
    const Cas cas[] = {
        {"seanceCommencee", SE::seanceCommencee("Rapport", Seance::ModeDeSeance::libre(std::nullopt)), rien,
         [](EtatVisible& e, const Contexte&) {
             // Without a notch, a fresh mascot (its new body still at rest); the companion out, the panels in.
             e.endormie = false;
             e.reveil.reset();
             e.ouvertureGauche = e.ouvertureDroite = 1;
             // Observer, sounds and shortcuts are not expected to change here: they belong to the
             // start-up, which waits for the pour or its fallback.
             e.compagnon = {"montrer", "rentrerPanneaux(puis)"};
         }},
        {"travailCommence", SE::travailCommence(2),
         [](Contexte& c) {
             // Woken first, because a mascot already asleep keeps its `debutSommeil`, as the next
             // case checks.
             c.b.o().mascotte().reveiller(false);
             c.b.melangeur().mettreEnPause(1.0);
         },
         [](EtatVisible& e, const Contexte& c) {
             e.endormie = true;
             e.debutSommeil = c.tic;
             e.reveil.reset();
             e.sautillement = false;
             e.melangeurEnPause = false;
         }},
        {"travailCommence, déjà endormie", SE::travailCommence(2), pause,
         [](EtatVisible& e, const Contexte&) { e.melangeurEnPause = false; }},
        {"tempsEcoule", SE::tempsEcoule(1, false), rien, aucunEffet},
        {"pauseCommencee", SE::pauseCommencee(Seance::PauseGenre::courte, 300), rien,
         [](EtatVisible& e, const Contexte& c) {
             reveillee(e, c.tic, 260);
             e.sautillement = true;
             e.prochainSautillement = c.tic + 1.5; // after the last frame, not after the event
             e.melangeurEnPause = true;
         }},
        {"pauseSautee", SE::pauseSautee(1), rien, aucunEffet},
        {"suspendue", SE::suspendue(1), rien,
         [](EtatVisible& e, const Contexte& c) {
             reveillee(e, c.tic, 260);
             e.melangeurEnPause = true;
         }},
        {"reprise, éveillée et sautillante", SE::reprise(1),
         [](Contexte& c) {
             c.b.o().mascotte().reveiller(false);
             c.b.o().mascotte().sautillement = true;
             c.b.o().mascotte().prochainSautillement = c.tic + 1;
             c.b.melangeur().mettreEnPause(1.0);
         },
         [](EtatVisible& e, const Contexte& c) {
             sansSautillement(e);
             e.endormie = true;
             e.debutSommeil = c.tic;
             e.reveil.reset();
             e.melangeurEnPause = false;
         }},
        {"penseeNotee", SE::penseeNotee({Fondation::Uuid::aleatoire(), "idée", {}}), rien,
         [](EtatVisible& e, const Contexte& c) { e.vitesses = ondulee(c.b.o().mascotte().membrane); }},
        {"absence", SE::absence(Seance::RaisonAbsence::veille), rien, aucunEffet},
        {"retour", SE::retour(30), rien, aucunEffet},
        {"decrochage", SE::decrochage("Jeu"), rien,
         [](EtatVisible& e, const Contexte& c) {
             // Counted from the last frame: with that frame 10 s before now, the date falls 7.4 s
             // before now.
             e.oeilEntrouvert = Mascotte::OeilEntrouvert{c.tic + 2.6, true};
         }},
        {"retourAuTravail", SE::retourAuTravail(12), rien, aucunEffet},
        {"seanceTerminee", SE::seanceTerminee(bilan), rien,
         [&](EtatVisible& e, const Contexte& c) {
             sansSautillement(e);
             reveillee(e, c.tic, 520);
             e.bilanAMontrer = bilan;
             finie(e);
         }},
        {"seanceInachevee", SE::seanceInachevee(bilan), rien,
         [&](EtatVisible& e, const Contexte& c) {
             sansSautillement(e);
             reveillee(e, c.tic, 260);
             e.bilanAMontrer = bilan;
             finie(e);
         }},
        {"seanceTerminee, écoute hors séance", SE::seanceTerminee(bilan),
         [](Contexte& c) {
             c.b.o().sons().ecouteHorsSeance(true);
             c.b.avancer(0);
         },
         [&](EtatVisible& e, const Contexte& c) {
             sansSautillement(e);
             reveillee(e, c.tic, 520);
             e.bilanAMontrer = bilan;
             finie(e);
             e.melangeurEnSeance = true; // the sounds go on
         }},
        {"pauseEcoulee", SE::pauseEcoulee(), rien,
         [](EtatVisible& e, const Contexte& c) { e.vitesses = ondulee(c.b.o().mascotte().membrane); }},
        {"decrochageProlonge", SE::decrochageProlonge(), rien,
         [](EtatVisible& e, const Contexte& c) { e.redressement = c.tic; }},
        {"fauxDepart", SE::fauxDepart(), rien,
         [](EtatVisible& e, const Contexte& c) {
             sansSautillement(e);
             reveillee(e, c.tic, 260);
             // A false start raises its own flag and leaves `bilanAMontrer` as it was: there is no
             // summary to show.
             e.fauxDepart = true;
             finie(e);
             // After a normal end the companion waits for the summary to be closed. A false start
             // has none, so it hides the companion itself, unless the preference of the next case
             // keeps it.
             e.compagnon.push_back("cacher(2)");
         }},
        {"fauxDepart, la mascotte reste", SE::fauxDepart(),
         [](Contexte& c) { c.b.prefs.mascotteToujours.affecter(true); },
         [](EtatVisible& e, const Contexte& c) {
             sansSautillement(e);
             reveillee(e, c.tic, 260);
             e.fauxDepart = true;
             finie(e);
         }},
        {"nouvelleJournee", SE::nouvelleJournee(), rien, aucunEffet},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // A new bench for each case, since an event leaves the coordinator changed.
        BancOrchestre b;
        enTravail(b);
        // With the 2 s already spent, the session is at 302 s, well inside its first cycle of 1500
        // s.
        b.avancer(300);
        // The last frame is put 10 s before now to tell the two clocks apart. With now at T, a
        // break must plan its next hop at T - 10 + 1.5 = T - 8.5; a date of T + 1.5 would mean
        // that the wrong clock was read. It is set before `preparer`, which may wake the mascot.
        Contexte contexte{b, b.temps.maintenant() - 10};
        b.o().mascotte().dernierTic = contexte.tic;
        c.preparer(contexte);
        EtatVisible attendu = EtatVisible::de(b);
        c.attendu(attendu, contexte);
        // The event goes straight to the coordinator without passing through the engine, so the
        // reaction is tested on its own.
        b.o().recevoirEvenementSeance(c.evenement);
        EtatVisible::comparer(attendu, EtatVisible::de(b));
    }
}

/// The mixer's fades, measured on the offline render: halfway through a fade the gain is a quarter of the full
/// one (the square of an eased ramp at its middle), and nothing is left after it.
TEST(OrchestreEvenementsSeance, FonduDUneSecondePourLesPausesEtDeCinqALaFin)
{
    BancOrchestre b;
    enTravail(b);
    Sons::Melangeur& m = b.melangeur();
    // The reference, taken once the fade-in is over. The later levels are mostly ratios to it, so
    // they do not depend on how loud the sound itself is.
    const double plein = Essai::niveau(m.rendre(0.5), 0, 0.5);
    // On silence the ratios would mean nothing and the upper bounds would prove nothing.
    ASSERT_GT(plein, 0.01);

    b.o().seance().suspendre();
    // The buffer begins with the fade: 1 s of it, then half a second in which to measure what is
    // left.
    Sons::TamponPCM t = m.rendre(1.5);
    EXPECT_NEAR(Essai::niveau(t, 0.48, 0.52) / plein, 0.25, 0.03) << "a pause fades out over 1 s";
    EXPECT_LT(Essai::niveau(t, 1.05, 1.5), plein * 0.01);

    b.o().seance().reprendre();
    t = m.rendre(1.5);
    EXPECT_NEAR(Essai::niveau(t, 0.48, 0.52) / plein, 0.25, 0.03) << "and comes back over 1 s";
    EXPECT_NEAR(Essai::niveau(t, 1.05, 1.5) / plein, 1, 0.03);

    // This moves the session's clock, while the sound moves only by what is rendered. The next
    // buffer therefore begins at full level, with the final fade at its start.
    b.avancer(600);
    b.o().terminer();
    t = m.rendre(6);
    EXPECT_NEAR(Essai::niveau(t, 0, 0.02) / plein, 1, 0.03);
    // The middle of 5 s is 2.5 s, and the window takes 0.02 s on each side of it.
    EXPECT_NEAR(Essai::niveau(t, 2.48, 2.52) / plein, 0.25, 0.03) << "the end fades out over 5 s";
    EXPECT_LT(Essai::niveau(t, 5.05, 6), plein * 0.01);
}

TEST(OrchestreEvenementsSeance, SansMelangeurLesEtapesDuSonSontSautees)
{
    BancOrchestre b;
    Orchestre& o = b.construire();
    // No session has been started, so nothing has created the mixer yet.
    ASSERT_EQ(o.sons().melangeur(), nullptr);
    for (const SE& e : {SE::pauseCommencee(Seance::PauseGenre::courte, 300), SE::travailCommence(2), SE::suspendue(1),
                        SE::reprise(1), SE::seanceInachevee(unBilan("x"))})
        o.recevoirEvenementSeance(e);
    // The events must not create a mixer just to pause or resume it.
    EXPECT_EQ(o.sons().melangeur(), nullptr);
}

// -- Observer events ----------------------------------------------------------------------------------------

namespace {

/// The engine's record and what the observer's events may change around it.
struct EtatSignaux
{
    std::vector<Seance::Intervalle> absences;
    std::vector<Seance::Intervalle> decrochages;
    std::vector<Essai::RespirationEnregistreuse::Montree> cartes;
    int fermeturesDeLaCarte = 0;
    // The card on screen now, whereas `cartes` keeps the history of those shown.
    std::optional<Signaux::FicheApp> carte;
    bool discrete = false;
    bool seance = false;

    static EtatSignaux de(BancOrchestre& b)
    {
        // Without a session both lists read as empty; `seance` tells this apart from a session in
        // which nothing happened.
        const auto& s = b.o().seance().seance();
        return {s ? s->absences : std::vector<Seance::Intervalle>{},
                s ? s->decrochages : std::vector<Seance::Intervalle>{},
                b.respiration->montrees,
                b.respiration->fermetures,
                b.respiration->app(),
                b.o().mascotte().discrete,
                s.has_value()};
    }
    // Covers each field, so one added above is compared without more code here.
    friend bool operator==(const EtatSignaux&, const EtatSignaux&) = default;
};

Seance::Intervalle ouvert(Instant debut, std::optional<Seance::RaisonAbsence> raison,
                          std::optional<std::string> app = std::nullopt)
{
    // The same type serves both lists: an absence carries a reason, a distraction the name of an
    // application. With no end it is still open, and a case closes it by setting `fin`.
    return {debut, std::nullopt, raison, std::move(app), false};
}

// A new observer event must be added here by hand: the count check of the next test looks only at
// that test's own table.
const SiE tousLesEvenementsSignaux[] = {
    SiE::distraction(jeu),    SiE::distractionProlongee(jeu, 120),
    SiE::retourAuTravail(10), SiE::revenu(400),
    SiE::assoupi(),           SiE::absent(),
    SiE::verrouille(),        SiE::deverrouille(),
    SiE::ecranEteint(),       SiE::ecranRallume(),
    SiE::macEnVeille(),       SiE::macReveille(),
    SiE::cameraAllumee(),     SiE::cameraEteinte(),
    SiE::microAllume(),       SiE::microEteint(),
};

} // namespace

TEST(OrchestreEvenementsSignaux, ChaqueEvenementDeLObservateurPendantLeTravail)
{
    struct Contexte
    {
        BancOrchestre& b;
        Instant maintenant;
    };
    struct Cas
    {
        SiE evenement;
        std::function<void(Contexte&)> preparer;
        std::function<void(EtatSignaux&, const Contexte&)> attendu;
    };
    const auto rien = [](Contexte&) {};
    const auto aucunEffet = [](EtatSignaux&, const Contexte&) {};
    // Opens an absence 100 s in the past, so that its start and its end are distinct once the
    // event closes it.
    const auto absentDepuis = [](Seance::RaisonAbsence raison) {
        return [raison](Contexte& c) { c.b.o().seance().signalerAbsence(c.maintenant - 100, raison); };
    };
    // Needs the absence opened by `absentDepuis`, as `back()` requires an element. With now at T,
    // the interval runs from T - 100 to T: the 400 carried by `revenu` does not move its start.
    const auto fermeeMaintenant = [](EtatSignaux& e, const Contexte& c) { e.absences.back().fin = c.maintenant; };
    const auto absenceOuverte = [](Seance::RaisonAbsence raison) {
        return [raison](EtatSignaux& e, const Contexte& c) { e.absences.push_back(ouvert(c.maintenant, raison)); };
    };
    const Cas cas[] = {
        {SiE::distraction(jeu), rien,
         [](EtatSignaux& e, const Contexte& c) {
             // The engine receives only the application's name, while the card receives its whole
             // record along with the session's intention.
             e.decrochages.push_back(ouvert(c.maintenant, std::nullopt, "Jeu"));
             e.cartes.push_back({jeu, "Rapport"});
             e.carte = jeu;
         }},
        {SiE::distractionProlongee(jeu, 120), rien, aucunEffet},
        {SiE::retourAuTravail(10),
         [](Contexte& c) {
             // Both the open distraction and a card are needed beforehand, for the event must end
             // the one and close the other.
             c.b.o().seance().signalerDecrochage("Vidéo");
             c.b.respiration->montrer(video, "Rapport"); // shown for another application
         },
         [](EtatSignaux& e, const Contexte& c) {
             // The end is the moment of the event; the 10 it carries does not shift it.
             e.decrochages.back().fin = c.maintenant;
             e.fermeturesDeLaCarte += 1;
             e.carte.reset();
         }},
        {SiE::revenu(400), absentDepuis(Seance::RaisonAbsence::inactivite), fermeeMaintenant},
        {SiE::assoupi(), rien, aucunEffet},
        {SiE::absent(), rien,
         [](EtatSignaux& e, const Contexte& c) {
             // Dated on the system's clock, 50 s behind the engine's here: 300 s before the system's now.
             e.absences.push_back(ouvert(c.maintenant - 50 - 300, Seance::RaisonAbsence::inactivite));
         }},
        {SiE::verrouille(), rien, absenceOuverte(Seance::RaisonAbsence::ecranVerrouille)},
        {SiE::deverrouille(), absentDepuis(Seance::RaisonAbsence::ecranVerrouille), fermeeMaintenant},
        {SiE::ecranEteint(), rien, aucunEffet},
        {SiE::ecranRallume(), rien, aucunEffet},
        {SiE::macEnVeille(), rien, absenceOuverte(Seance::RaisonAbsence::veille)},
        {SiE::macReveille(), absentDepuis(Seance::RaisonAbsence::veille), fermeeMaintenant},
        {SiE::cameraAllumee(), rien, [](EtatSignaux& e, const Contexte&) { e.discrete = true; }},
        {SiE::cameraEteinte(), [](Contexte& c) { c.b.o().mascotte().discrete = true; },
         [](EtatSignaux& e, const Contexte&) { e.discrete = false; }},
        {SiE::microAllume(), rien, aucunEffet},
        {SiE::microEteint(), rien, aucunEffet},
    };
    // A kind of event added to the variant without a case in this table fails here at once.
    ASSERT_EQ(std::size(cas), std::variant_size_v<SiE::Cas>);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.evenement.description());
        BancOrchestre b;
        // The system has a clock of its own, 50 s behind the engine's, so that a date read on the
        // wrong one shows as a shift.
        auto systeme = std::make_shared<Fondation::HorlogeReglable>(Essai::TempsManuel::dateParDefaut - 50);
        b.horlogeSysteme = systeme;
        b.construire().lancer("Rapport");
        b.avancer(1000);
        Contexte contexte{b, b.temps.maintenant()};
        // Put back to 50 s behind after the advance. With now 1000 s into the session, `absent`
        // must open its absence at 1000 - 50 - 300 = 650 s.
        systeme->regler(contexte.maintenant - 50);
        c.preparer(contexte);
        EtatSignaux attendu = EtatSignaux::de(b);
        c.attendu(attendu, contexte);
        b.o().recevoirEvenementSignaux(c.evenement);
        EXPECT_EQ(EtatSignaux::de(b), attendu);
    }
}

TEST(OrchestreEvenementsSignaux, RienSansSeance)
{
    BancOrchestre b;
    b.construire();
    const EtatSignaux avant = EtatSignaux::de(b);
    // One coordinator takes the events in turn and is compared with the state before the first of
    // them, so a trace left by one also shows after those that follow.
    for (const SiE& e : tousLesEvenementsSignaux) {
        SCOPED_TRACE(e.description());
        b.o().recevoirEvenementSignaux(e);
        EXPECT_EQ(EtatSignaux::de(b), avant) << "not even the mascot's discretion";
    }
}

TEST(OrchestreEvenementsSignaux, LaCarteSeulementPendantLeTravailEtSiDemandee)
{
    struct Cas
    {
        const char* nom;
        bool demanderSiSur;
        // Brings the engine from work into the state to test, just before the distraction arrives.
        std::function<void(Seance::MoteurDeSeance&)> etat;
        bool carte;
    };
    const Cas cas[] = {
        {"travail", true, [](Seance::MoteurDeSeance&) {}, true},
        {"travail sans demander", false, [](Seance::MoteurDeSeance&) {}, false},
        {"suspension", true, [](Seance::MoteurDeSeance& m) { m.suspendre(); }, false},
        {"pause", true, [](Seance::MoteurDeSeance& m) { m.commencerPause(); }, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        BancOrchestre b;
        b.prefs.demanderSiSur.affecter(c.demanderSiSur);
        b.construire().lancer("Rapport");
        // A full cycle of 25 minutes, after which the last case can begin its break.
        b.avancer(1500);
        c.etat(b.o().seance());
        b.o().recevoirEvenementSignaux(SiE::distraction(jeu));
        EXPECT_TRUE(b.o().seance().estDecroche()) << "the engine hears of it in every state";
        // The history is counted rather than the current card, so a card shown and closed again
        // would be seen too.
        EXPECT_EQ(b.respiration->montrees.size(), c.carte ? 1u : 0u);
    }
}

// -- A session's start-up -----------------------------------------------------------------------------------

namespace {

/// The shortcuts on, and a pour into the notch that never calls back: a start-up waits for its 1.5 s fallback.
Orchestre& sansFinDeRentree(BancOrchestre& b)
{
    b.prefs.couperNotifications.affecter(true);
    // The callbacks are kept in `suitesGardees`, where a test can call them itself to play a pour
    // that finishes late.
    b.compagnon->delaiRentree = -1;
    return b.construire();
}

} // namespace

// A start-up has two triggers, the pour's callback and a 1.5 s timer. The first to fire starts the
// observer, the sounds and the start shortcut, and the second must find the work done. Hence a
// pour of 0.3 s gives 0.3, and one of 2 s gives 1.5.
TEST(OrchestreDemarrage, UneSeuleFoisApresLaRentreeOuAuPlusTardUneSecondeEtDemie)
{
    struct Cas
    {
        const char* nom;
        double delaiRentree; // negative: the pour never calls back
        double demarrage;
    };
    const Cas cas[] = {{"rentrée à 0,3 s", 0.3, 0.3}, {"rentrée jamais finie", -1, 1.5}, {"rentrée à 2 s", 2, 1.5}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        BancOrchestre b;
        b.prefs.couperNotifications.affecter(true);
        b.compagnon->delaiRentree = c.delaiRentree;
        Orchestre& o = b.construire();
        o.lancer("Rapport");
        EXPECT_EQ(b.compagnon->appels, (Textes{"montrer", "rentrerPanneaux(puis)"}));
        EXPECT_TRUE(o.suiviEnCours()) << "the follow loop and the timer start at once";
        // Stops 0.01 s short of the expected moment, then goes 0.01 s past it: for a pour of 0.3 s
        // the checks fall at 0.29 s and 0.31 s.
        b.avancer(c.demarrage - 0.01);
        EXPECT_FALSE(o.observateur().enMarche());
        EXPECT_EQ(o.sons().melangeur(), nullptr);
        EXPECT_TRUE(b.raccourcis.empty());
        b.avancer(0.02);
        EXPECT_TRUE(o.observateur().enMarche());
        ASSERT_NE(o.sons().melangeur(), nullptr);
        EXPECT_TRUE(o.sons().melangeur()->seanceEnCours());
        EXPECT_EQ(b.raccourcis, Textes{"Zidedevovozez début"});
        EXPECT_EQ(b.premierPlan->demarrages, 1);
        // Long enough to pass the trigger that has not fired yet, be it the timer at 1.5 s or the
        // pour at 2 s.
        b.avancer(5);
        EXPECT_EQ(b.raccourcis, Textes{"Zidedevovozez début"}) << "the other trigger does nothing";
    }
}

TEST(OrchestreDemarrage, UneSeanceFinieAvantSonDemarrageNeDemarreRien)
{
    BancOrchestre b;
    Orchestre& o = sansFinDeRentree(b);
    o.lancer("Rapport");
    // Before the 1.5 s fallback, so the session ends while its start-up is still waiting.
    b.avancer(1);
    o.terminer(); // a false start, before the start-up
    EXPECT_EQ(b.raccourcis, Textes{"Zidedevovozez fin"}) << "the end shortcut runs all the same";
    b.avancer(5);
    // The two triggers of the ended session are tried in turn: its fallback fell due during the 5
    // s above, and its callback comes now. Neither may start anything.
    for (auto& suite : b.compagnon->suitesGardees)
        suite(); // the pour finishing late
    b.avancer(5);
    EXPECT_EQ(b.raccourcis, Textes{"Zidedevovozez fin"});
    EXPECT_EQ(b.premierPlan->demarrages, 0);
    EXPECT_EQ(o.sons().melangeur(), nullptr);
    EXPECT_FALSE(o.suiviEnCours());
}

TEST(OrchestreDemarrage, LeDemarrageEnRetardDUneSeanceFinieNeSertPasALaSuivante)
{
    // The first session's fallback falls due while the second one runs; only the second's own start-up counts.
    BancOrchestre b;
    Orchestre& o = sansFinDeRentree(b);
    o.lancer("Première");
    b.avancer(1);
    o.terminer();
    b.avancer(0.2);
    o.lancer("Seconde");
    // Removes the end shortcut of the first session, so that the list shows only what follows the
    // second launch.
    b.raccourcis.clear();
    // Counted from the first launch, the first session ended at 1 s, the second began at 1.2 s,
    // and this leads to 1.7 s. The old fallback at 1.5 s is past, while the new one, at 2.7 s, is
    // not due yet.
    b.avancer(0.5); // the first session's fallback, at 1.5 s
    EXPECT_TRUE(b.raccourcis.empty());
    EXPECT_FALSE(o.observateur().enMarche());
    b.avancer(1); // the second session's, 1.5 s after it began
    EXPECT_EQ(b.raccourcis, Textes{"Zidedevovozez début"});
    // The kept callbacks include the first session's. Called after the second start-up, they must
    // not run the start shortcut again.
    for (auto& suite : b.compagnon->suitesGardees)
        suite();
    b.avancer(5);
    EXPECT_EQ(b.raccourcis, Textes{"Zidedevovozez début"});
}

TEST(OrchestreDemarrage, LaMascotteRepartDeZeroSaufDansLEncoche)
{
    struct Cas
    {
        const char* nom;
        double largeurEncoche;
        Preferences::Emplacement emplacement;
        bool reinitialisee;
    };
    // Keeping the mascot takes both a notch, that is a width above 0, and a placement that uses
    // it. The last case has the notch but not the placement, so the mascot is reset.
    const Cas cas[] = {
        {"sans encoche", 0, Preferences::Emplacement::automatique, true},
        {"dans l'encoche", 185, Preferences::Emplacement::automatique, false},
        {"dans l'encoche, choisie", 185, Preferences::Emplacement::encoche, false},
        {"fenêtre choisie malgré l'encoche", 185, Preferences::Emplacement::fenetre, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        BancOrchestre b;
        b.compagnon->largeur = c.largeurEncoche;
        b.prefs.emplacement.affecter(c.emplacement);
        Orchestre& o = b.construire();
        // A value that a fresh mascot never has, since its openings are 1: it tells a kept mascot
        // from a new one.
        o.mascotte().ouvertureGauche = 0.3;
        const double haut = o.mascotte().membrane.haut();
        o.lancer("Rapport");
        EXPECT_EQ(o.mascotte().ouvertureGauche, c.reinitialisee ? 1.0 : 0.3);
        // A lifted body has a smaller `haut()`, by more than 200. In the notch the body is kept,
        // and the comparison must be false.
        EXPECT_EQ(o.mascotte().membrane.haut() < haut - 200, c.reinitialisee) << "a fresh body, lifted";
    }
}

TEST(OrchestreDemarrage, EnModeDeVerificationSeuleLaMascotteEstPreparee)
{
    // Declared before the bench, so it exists when the coordinator is built and is destroyed after
    // it.
    Essai::VerificationEnCours verification;
    BancOrchestre b;
    b.prefs.couperNotifications.affecter(true);
    Orchestre& o = b.construire();
    o.mascotte().ouvertureGauche = 0.3;
    o.lancer("Rapport");
    EXPECT_EQ(o.mascotte().ouvertureGauche, 1.0) << "the mascot's set-up runs";
    EXPECT_TRUE(o.mascotte().endormie);
    // Goes well past the 1.5 s fallback, so a start-up that was merely delayed would show.
    b.avancer(5);
    EXPECT_TRUE(b.compagnon->appels.empty());
    EXPECT_FALSE(o.suiviEnCours());
    EXPECT_FALSE(o.observateur().enMarche());
    EXPECT_EQ(o.sons().melangeur(), nullptr);

    // Its end does nothing either, but the summary is still there to show.
    o.sons().synchroniser();
    // The start-up created no mixer, so one is made and put in session by hand. Without it, the
    // check that the end leaves the sounds alone would have nothing to look at.
    o.sons().melangeur()->commencerSeance(1);
    b.avancer(600);
    o.terminer();
    EXPECT_TRUE(o.bilanAMontrer());
    EXPECT_TRUE(o.sons().melangeur()->seanceEnCours());
    EXPECT_TRUE(b.raccourcis.empty());
    EXPECT_EQ(b.respiration->fermetures, 0);
}

// -- The end of a session -----------------------------------------------------------------------------------

TEST(OrchestreFin, ToutSArreteSaufLeCompagnon)
{
    BancOrchestre b;
    enTravail(b);
    // Opens a card, so that its closing by the end of the session can be seen.
    b.o().recevoirEvenementSignaux(SiE::distraction(jeu));
    ASSERT_TRUE(b.respiration->app());
    // Long enough for the end not to count as a false start, which would hide the companion and
    // break the expectation on its calls.
    b.avancer(600);
    b.o().terminer();
    EXPECT_FALSE(b.o().observateur().enMarche());
    EXPECT_EQ(b.premierPlan->arrets, 1);
    EXPECT_FALSE(b.o().suiviEnCours());
    EXPECT_EQ(b.respiration->app(), std::nullopt);
    EXPECT_FALSE(b.o().sons().melangeur()->seanceEnCours());
    EXPECT_EQ(b.raccourcis, Textes{"Zidedevovozez fin"});
    EXPECT_TRUE(b.compagnon->appels.empty()) << "the companion hides when the summary is closed";

    // No timer is left: the mascot's progress stays put and nothing more is scheduled but the shortcuts' and
    // the preferences' own work.
    b.o().mascotte().avancement = 0.25;
    // A minute lets the delayed work that is allowed run out. A timer still alive would move the
    // progress away from 0.25 or remain among the pending tasks.
    b.avancer(60);
    EXPECT_EQ(b.o().mascotte().avancement, 0.25);
    EXPECT_EQ(b.temps.planificateur.nombreEnAttente(), 0u);
}

// -- Progress -----------------------------------------------------------------------------------------------

TEST(OrchestreBattement, AvancementDeLaMascotte)
{
    struct Cas
    {
        const char* nom;
        Preferences::Facon facon;
        double secondes;
        std::function<void(BancOrchestre&)> ensuite;
        double attendu;
        // Zero where the value must be exact: progress capped at 1, or held at 0.
        double tolerance;
    };
    const auto rien = [](BancOrchestre&) {};
    // Without an end the expected values follow 1 - exp(-t / 1800): 900 s gives 1 - e^-0.5 =
    // 0.3935, 1800 s gives 1 - e^-1 = 0.6321, and ten hours come within 1e-6 of 1. With cycles it
    // is the time worked over 1500 s, capped at 1: 750 s gives 0.5, and 2400 s still gives 1.
    const Cas cas[] = {
        {"sans fin, 15 min", Preferences::Facon::sansFin, 900, rien, 0.3935, 1e-4},
        {"sans fin, 30 min", Preferences::Facon::sansFin, 1800, rien, 0.6321, 1e-4},
        {"sans fin, 10 h", Preferences::Facon::sansFin, 36000, rien, 1, 1e-6},
        {"cycle de 25 min à mi-parcours", Preferences::Facon::pomodoro, 750, rien, 0.5, 1e-9},
        {"cycle échu", Preferences::Facon::pomodoro, 1500, rien, 1, 0},
        {"cycle dépassé", Preferences::Facon::pomodoro, 2400, rien, 1, 0},
        {"12 min 30 de travail de part et d'autre d'une suspension", Preferences::Facon::pomodoro, 600,
         [](BancOrchestre& b) {
             // Only work counts: 600 s before and 150 s after make 750 of 1500 s, hence 0.5.
             // Counting the 300 s of suspension would give 0.7.
             b.o().seance().suspendre();
             b.avancer(300);
             b.o().seance().reprendre();
             b.avancer(150);
         },
         0.5, 1e-9},
        {"en pause", Preferences::Facon::pomodoro, 1500,
         [](BancOrchestre& b) {
             b.o().seance().commencerPause();
             b.avancer(150);
         },
         0, 0}, // the pause's wake-up set it to 0, and the timer leaves it there
        {"date reculée avant le début", Preferences::Facon::pomodoro, 600,
         [](BancOrchestre& b) {
             // An hour before the launch, so the time elapsed comes out negative and the progress
             // must stay at 0. The second that follows gives the timer a chance to compute it
             // again.
             b.temps.horloge->regler(Essai::TempsManuel::dateParDefaut - 3600);
             b.avancer(1);
         },
         0, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        BancOrchestre b;
        b.prefs.facon.affecter(c.facon);
        b.construire().lancer("Rapport");
        b.avancer(c.secondes);
        c.ensuite(b);
        EXPECT_NEAR(b.o().mascotte().avancement, c.attendu, c.tolerance);
        // The bounds are checked apart, because the tolerance alone would let through a value
        // slightly above 1.
        EXPECT_GE(b.o().mascotte().avancement, 0);
        EXPECT_LE(b.o().mascotte().avancement, 1);
    }
}
