/*
 * Drives the session engine in process through the Banc test bench, with a clock the tests move by
 * hand, and checks each command from four sides: the returned value or error, the events, the
 * record in memory and the JSON on disk. A typical test starts a session, lets time pass, calls a
 * command, then drains the bench's recorded events with prendre() and compares them. Because
 * draining empties the recorder, its position decides which events a later expectation sees. Some
 * tests then call redemarrer() to check what a restart finds in the files. The last groups block
 * the disk, call the engine from its own observers and subscribe a receiver that throws.
 */
#include "Seance/MoteurDeSeance.hpp"

#include "Fondation/FichierAtomique.hpp"
#include "Seance/ErreurDeSeance.hpp"
#include "support/MoteurEssai.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using Seance::Action;
using Seance::ErreurDeSeance;
using Seance::Etat;
using Seance::Evenement;
using Seance::PauseGenre;
using Seance::RaisonAbsence;
using SeanceEssai::Banc;
using SeanceEssai::libre;
using SeanceEssai::lireJson;
using SeanceEssai::pomodoro;
using SeanceEssai::utc;
namespace fs = std::filesystem;

using Evenements = std::vector<Evenement>;

namespace {

// The result of lireFichier is dropped, so a failed read is not reported here. Callers comparing a
// before and an after reading accept that, since they ask whether the text changed; the test that
// must know the read worked calls lireFichier itself and asserts on its result.
std::string contenu(const fs::path& chemin)
{
    std::string c;
    Fondation::lireFichier(chemin, c);
    return c;
}

// Runs `commande` and gives back the engine error it raised, if any.
std::optional<ErreurDeSeance> erreurDe(const std::function<void()>& commande)
{
    // Catches engine refusals and nothing else: another exception type leaves the helper and fails
    // the test. An empty result means the command returned normally, so one comparison with an
    // optional expected error covers both refusals and accepted commands.
    try {
        commande();
    } catch (const ErreurDeSeance& e) {
        return e;
    }
    return std::nullopt;
}

// Starts a session and lets every announcement due so far be made, so that a later command shows only its own
// events.
void commencer(Banc& b, const Seance::ModeDeSeance& mode, const char* intention = "Écrire le rapport")
{
    b.moteur->commencer(intention, mode);
    b.prendre();
}

// Lets time pass in whatever state the session is in; the tests also call it while suspended or on
// a break. The order matters: the clock moves first, actualiser() then makes the announcements
// that have become due, and prendre() throws them away. With 1500 s in a default Pomodoro, the
// end-of-cycle announcement is thus already spent when the next command runs.
void travailler(Banc& b, double secondes)
{
    b.avancer(secondes);
    b.moteur->actualiser();
    b.prendre();
}

} // namespace

// -- Starting -----------------------------------------------------------------------------------------------

TEST(MoteurCommencer, IntentionRogneeEvenementsEtFichier)
{
    // The bench starts with no session and an empty instantane, which gives the baseline for what
    // commencer() changes.
    Banc b;
    EXPECT_EQ(b.moteur->etat(), Etat::aucuneSeance());
    EXPECT_EQ(b.moteur->instantane(), Seance::Instantane::vide());
    b.moteur->commencer("  \n Écrire le rapport \t", pomodoro());
    // The order is part of the contract: the session is announced before its first work cycle, and
    // the event carries the trimmed intention, not the text that was typed.
    EXPECT_EQ(b.prendre(),
              (Evenements{Evenement::seanceCommencee("Écrire le rapport", pomodoro()), Evenement::travailCommence(1)}));
    EXPECT_EQ(b.moteur->etat(), Etat::travail(1));
    EXPECT_EQ(b.moteur->intention(), "Écrire le rapport");
    const auto json = lireJson(b.fichierEnCours());
    EXPECT_EQ(json["version"], 1);
    EXPECT_EQ(json["seance"]["intention"], "Écrire le rapport");
    EXPECT_EQ(json["seance"]["tranches"].size(), 1u);
    // A slice still running has no "fin" key at all, rather than a null or a provisional end.
    EXPECT_FALSE(json["seance"]["tranches"][0].contains("fin"));
}

// Checks which refusal wins when several apply, and that a refused start leaves events, file and
// current session as they were.
TEST(MoteurCommencer, RefusDansLOrdre)
{
    struct Cas
    {
        const char* nom;
        bool seanceEnCours;
        const char* intention;
        Seance::ModeDeSeance mode;
        std::optional<ErreurDeSeance> attendue;
    };
    // The first row is wrong in three ways at once (a session is running, the intention is blank,
    // the duration is 0) and must report the running session; the second drops the first fault and
    // must report the intention. The mode is therefore judged last. libre(0) carries a duration of
    // zero and is refused, while libre() carries none and is accepted.
    const Cas cas[] = {
        {"séance déjà là, avant l'intention vide", true, " ", libre(0), ErreurDeSeance::seanceDejaEnCours()},
        {"intention vide avant le mode", false, " \n\t ", libre(0), ErreurDeSeance::intentionVide()},
        {"libre de durée nulle", false, "x", libre(0), ErreurDeSeance::reglagesInvalides()},
        {"aucun cycle avant la pause longue", false, "x", pomodoro(1500, 300, 900, 0, 4),
         ErreurDeSeance::reglagesInvalides()},
        {"Pomodoro sans cycles prévus", false, "x", pomodoro(1500, 300, 900, 4, 0), std::nullopt},
        {"libre sans durée", false, "x", libre(), std::nullopt},
        {"travail nul", false, "x", pomodoro(0), ErreurDeSeance::reglagesInvalides()},
        {"pause courte nulle", false, "x", pomodoro(1500, 0), ErreurDeSeance::reglagesInvalides()},
        {"pause longue nulle", false, "x", pomodoro(1500, 300, 0), ErreurDeSeance::reglagesInvalides()},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Banc b;
        if (c.seanceEnCours) commencer(b, libre(), "Déjà");
        // Read after the optional first session has started, so the comparison below isolates what
        // the refused call did to the file.
        const std::string fichierAvant = contenu(b.fichierEnCours());
        const auto erreur = erreurDe([&] { b.moteur->commencer(c.intention, c.mode); });
        EXPECT_EQ(erreur, c.attendue);
        // Accepted rows stop here, because the checks below describe a refusal: no event, an
        // unchanged file, and either the earlier intention "Déjà" or none.
        if (!c.attendue) continue;
        EXPECT_TRUE(b.prendre().empty());
        EXPECT_EQ(contenu(b.fichierEnCours()), fichierAvant);
        EXPECT_EQ(b.moteur->intention(), c.seanceEnCours ? std::optional<std::string>("Déjà") : std::nullopt);
    }
    // Pomodoro with 0 planned cycles is refused (the helper above turns 0 into "none").
    Banc b;
    Seance::ReglagesPomodoro r;
    r.cyclesPrevus = 0;
    EXPECT_EQ(erreurDe([&] { b.moteur->commencer("x", Seance::ModeDeSeance::pomodoro(r)); }),
              ErreurDeSeance::reglagesInvalides());
}

// -- The transition table -----------------------------------------------------------------------------------

TEST(MoteurTransitions, ChaqueEtatChaqueCommande)
{
    // A failing row shows this value as a number in its trace: 0 is suspendre, 1 reprendre, 2
    // commencerPause and 3 sauterPause. Reordering the enumerators changes those labels.
    enum class Commande
    {
        suspendre,
        reprendre,
        commencerPause,
        sauterPause
    };
    struct Depart
    {
        const char* nom;
        std::function<void(Banc&)> preparer;
    };
    // Each entry brings a fresh bench to one state. The default work length is 1500 s, so 600 s
    // leaves the cycle unfinished and 1500 s completes it. The suspended entry also works the full
    // 1500 s first: when a break is then refused, the suspension is the reason and not a missing
    // second of work.
    const Depart departs[] = {
        {"aucune séance", [](Banc&) {}},
        {"travail Pomodoro inachevé", [](Banc& b) { commencer(b, pomodoro()), travailler(b, 600); }},
        {"travail Pomodoro achevé", [](Banc& b) { commencer(b, pomodoro()), travailler(b, 1500); }},
        {"travail libre", [](Banc& b) { commencer(b, libre(2700)), travailler(b, 600); }},
        {"suspendue",
         [](Banc& b) {
             commencer(b, pomodoro());
             travailler(b, 1500);
             b.moteur->suspendre();
             travailler(b, 60);
         }},
        {"pause courte",
         [](Banc& b) {
             commencer(b, pomodoro());
             travailler(b, 1500);
             b.moteur->commencerPause();
             travailler(b, 60);
         }},
    };
    // One row of the table: the error is empty when the command is accepted, and the state and
    // events are those expected after the call. For a refusal the state is the one the command
    // started from and the event list is empty.
    struct Attendu
    {
        const char* depart;
        Commande commande;
        std::optional<ErreurDeSeance> erreur;
        Etat etat;
        Evenements evenements;
    };
    const auto refus = [](Action a, Etat depuis) { return ErreurDeSeance::transitionRefusee(a, depuis); };
    const auto aucune = ErreurDeSeance::aucuneSeanceEnCours();
    // Six starting states times four commands give 24 rows. Two kinds of refusal must stay
    // distinct: a Pomodoro still at work answers cycleNonTermine to both break commands, because
    // waiting would make them valid, whereas a free session answers transitionRefusee because it
    // has no breaks at all. A new state or command needs its rows here, since nothing checks that
    // the grid is complete.
    const Attendu table[] = {
        {"aucune séance", Commande::suspendre, aucune, Etat::aucuneSeance(), {}},
        {"aucune séance", Commande::reprendre, aucune, Etat::aucuneSeance(), {}},
        {"aucune séance", Commande::commencerPause, aucune, Etat::aucuneSeance(), {}},
        {"aucune séance", Commande::sauterPause, aucune, Etat::aucuneSeance(), {}},

        {"travail Pomodoro inachevé", Commande::suspendre, {}, Etat::suspendue(1), {Evenement::suspendue(1)}},
        {"travail Pomodoro inachevé",
         Commande::reprendre,
         refus(Action::reprendre, Etat::travail(1)),
         Etat::travail(1),
         {}},
        {"travail Pomodoro inachevé",
         Commande::commencerPause,
         ErreurDeSeance::cycleNonTermine(),
         Etat::travail(1),
         {}},
        {"travail Pomodoro inachevé", Commande::sauterPause, ErreurDeSeance::cycleNonTermine(), Etat::travail(1), {}},

        {"travail Pomodoro achevé", Commande::suspendre, {}, Etat::suspendue(1), {Evenement::suspendue(1)}},
        {"travail Pomodoro achevé",
         Commande::reprendre,
         refus(Action::reprendre, Etat::travail(1)),
         Etat::travail(1),
         {}},
        {"travail Pomodoro achevé",
         Commande::commencerPause,
         {},
         Etat::pause(PauseGenre::courte, 1),
         {Evenement::pauseCommencee(PauseGenre::courte, 300)}},
        {"travail Pomodoro achevé",
         Commande::sauterPause,
         {},
         Etat::travail(2),
         {Evenement::pauseSautee(1), Evenement::travailCommence(2)}},

        {"travail libre", Commande::suspendre, {}, Etat::suspendue(1), {Evenement::suspendue(1)}},
        {"travail libre", Commande::reprendre, refus(Action::reprendre, Etat::travail(1)), Etat::travail(1), {}},
        {"travail libre",
         Commande::commencerPause,
         refus(Action::commencerPause, Etat::travail(1)),
         Etat::travail(1),
         {}},
        {"travail libre", Commande::sauterPause, refus(Action::sauterPause, Etat::travail(1)), Etat::travail(1), {}},

        {"suspendue", Commande::suspendre, refus(Action::suspendre, Etat::suspendue(1)), Etat::suspendue(1), {}},
        {"suspendue", Commande::reprendre, {}, Etat::travail(1), {Evenement::reprise(1)}},
        {"suspendue",
         Commande::commencerPause,
         refus(Action::commencerPause, Etat::suspendue(1)),
         Etat::suspendue(1),
         {}},
        {"suspendue", Commande::sauterPause, refus(Action::sauterPause, Etat::suspendue(1)), Etat::suspendue(1), {}},

        {"pause courte",
         Commande::suspendre,
         refus(Action::suspendre, Etat::pause(PauseGenre::courte, 1)),
         Etat::pause(PauseGenre::courte, 1),
         {}},
        // A pause may end before its planned length: the next cycle starts, it is not a "reprise".
        {"pause courte", Commande::reprendre, {}, Etat::travail(2), {Evenement::travailCommence(2)}},
        {"pause courte",
         Commande::commencerPause,
         refus(Action::commencerPause, Etat::pause(PauseGenre::courte, 1)),
         Etat::pause(PauseGenre::courte, 1),
         {}},
        {"pause courte",
         Commande::sauterPause,
         {},
         Etat::travail(2),
         {Evenement::pauseSautee(1), Evenement::travailCommence(2)}},
    };
    for (const Attendu& a : table) {
        SCOPED_TRACE(std::string(a.depart) + " / commande " + std::to_string(static_cast<int>(a.commande)));
        Banc b;
        // Rows find their preparation by comparing names, so the text in the table must match the
        // one in departs exactly. A name that matches nothing leaves the bench without a session.
        for (const Depart& d : departs)
            if (std::string(d.nom) == a.depart) d.preparer(b);
        const std::string fichierAvant = contenu(b.fichierEnCours());
        const auto erreur = erreurDe([&] {
            switch (a.commande) {
            case Commande::suspendre:
                return b.moteur->suspendre();
            case Commande::reprendre:
                return b.moteur->reprendre();
            case Commande::commencerPause:
                return b.moteur->commencerPause();
            case Commande::sauterPause:
                return b.moteur->sauterPause();
            }
        });
        EXPECT_EQ(erreur, a.erreur);
        EXPECT_EQ(b.moteur->etat(), a.etat);
        EXPECT_EQ(b.prendre(), a.evenements);
        if (a.erreur) {
            EXPECT_EQ(contenu(b.fichierEnCours()), fichierAvant) << "a refusal writes nothing";
        } else {
            // Each accepted row starts from a running session and opens a slice, so at least two
            // slices exist and the index size() - 2 is valid. Equal bounds mean that time is
            // neither lost nor counted twice between slices.
            const auto tranches = lireJson(b.fichierEnCours())["seance"]["tranches"];
            EXPECT_EQ(tranches.back()["debut"], tranches[tranches.size() - 2]["fin"])
                << "the new slice starts where the last one ends";
        }
    }
}

// The cycle's length is measured in work done, not in elapsed time, and a suspension does not
// reset it.
TEST(MoteurTransitions, PauseApresLeTempsDeTravailCumuleDuCycle)
{
    Banc b;
    commencer(b, pomodoro());
    // 1000 s of work, 600 s suspended, then 499 s of work: 2099 s have passed, but the cycle holds
    // 1499 s, one short of 1500. The break is refused there and accepted one second later.
    travailler(b, 1000);
    b.moteur->suspendre();
    travailler(b, 600);
    b.moteur->reprendre();
    travailler(b, 499);
    EXPECT_EQ(erreurDe([&] { b.moteur->commencerPause(); }), ErreurDeSeance::cycleNonTermine()); // 24:59 of work
    travailler(b, 1);
    b.moteur->commencerPause();
    EXPECT_EQ(b.moteur->etat(), Etat::pause(PauseGenre::courte, 1));
}

TEST(MoteurTransitions, PauseLongueApresLeQuatriemeCycle)
{
    Banc b;
    // Short lengths keep the numbers readable: 60 s of work, 30 s for a short break, 90 s for a
    // long one, a long break after 4 cycles and no planned total.
    commencer(b, pomodoro(60, 30, 90, 4, 0));
    // Three rounds of work and skip leave the session in cycle 4. Skipped breaks still count
    // towards the long one, because it is the cycle number that selects the kind of break.
    for (int cycle = 1; cycle <= 3; ++cycle) {
        travailler(b, 60);
        b.moteur->sauterPause();
    }
    travailler(b, 60);
    b.prendre();
    b.moteur->commencerPause();
    EXPECT_EQ(b.prendre(), (Evenements{Evenement::pauseCommencee(PauseGenre::longue, 90)}));
    EXPECT_EQ(b.moteur->etat(), Etat::pause(PauseGenre::longue, 4));
    // Resuming from the long break opens cycle 5, whose break is short again: the long one comes
    // after a group of four cycles, not after every cycle from the fourth on.
    b.moteur->reprendre();
    travailler(b, 60);
    b.moteur->commencerPause();
    EXPECT_EQ(b.moteur->etat(), Etat::pause(PauseGenre::courte, 5));
    // Skipping at the end of a cycle makes no pause slice.
    b.moteur->sauterPause();
    // The skip just above left the short break for cycle 6. After 60 s more, the next skip goes
    // straight to cycle 7, so the last two slices are work 6 and work 7 with no break between
    // them.
    travailler(b, 60);
    b.moteur->sauterPause();
    const auto& tranches = b.moteur->seance()->tranches;
    EXPECT_EQ(tranches[tranches.size() - 2].genre, Seance::Tranche::Genre::travail(6));
    EXPECT_EQ(tranches.back().genre, Seance::Tranche::Genre::travail(7));
}

// -- Thoughts and signals -----------------------------------------------------------------------------------

TEST(MoteurPensees, NoterUnePensee)
{
    Banc b;
    // With no session, a blank thought is refused for the missing session and not for its text;
    // the text is judged once a session runs.
    EXPECT_EQ(erreurDe([&] { b.moteur->noterPensee("   "); }), ErreurDeSeance::aucuneSeanceEnCours());
    commencer(b, libre());
    EXPECT_EQ(erreurDe([&] { b.moteur->noterPensee(" \n "); }), ErreurDeSeance::texteVide());
    b.avancer(42);
    const Seance::Pensee p = b.moteur->noterPensee("  appeler Louise \n");
    EXPECT_EQ(p.texte, "appeler Louise");
    // The thought is stamped with the clock at the time of the call, 42 s after the start. The
    // returned value, the event and the record must all hold that same thought.
    EXPECT_EQ(p.instant, b.horloge->maintenant());
    EXPECT_EQ(b.prendre(), (Evenements{Evenement::penseeNotee(p)}));
    EXPECT_EQ(b.moteur->pensees(), (std::vector<Seance::Pensee>{p}));
    EXPECT_EQ(lireJson(b.fichierEnCours())["seance"]["pensees"][0]["texte"], "appeler Louise");
}

TEST(MoteurSignaux, AbsencesBornees)
{
    Banc b;
    // Signals answer false when there is nothing to record, where the commands raise an error. The
    // caller can therefore send them without first asking whether a session is running.
    EXPECT_FALSE(b.moteur->signalerAbsence(std::nullopt, RaisonAbsence::veille));
    EXPECT_FALSE(b.moteur->signalerRetour());
    EXPECT_FALSE(b.moteur->signalerDecrochage("Jeu"));
    EXPECT_FALSE(b.moteur->signalerRetourAuTravail());
    EXPECT_TRUE(b.prendre().empty());

    commencer(b, libre());
    const auto debut = b.horloge->maintenant();
    b.avancer(600);
    // Before the session's start: opened at the start.
    EXPECT_TRUE(b.moteur->signalerAbsence(debut - 3600, RaisonAbsence::inactivite));
    EXPECT_EQ(b.prendre(), (Evenements{Evenement::absence(RaisonAbsence::inactivite)}));
    // The claimed start lies an hour before the session, so it is raised to the session's own
    // start; otherwise the absence would cover time the session does not have.
    EXPECT_EQ(b.moteur->seance()->absences.back().debut, debut);

    // A second signal while open: false, no event, no write, no notification.
    int notifications = 0;
    auto c = b.moteur->changementSeance().connecter([&](const auto&) { ++notifications; });
    // The file is read after the first signal was written, so an equal text afterwards shows that
    // the repeated signal caused no write.
    const std::string fichier = contenu(b.fichierEnCours());
    EXPECT_FALSE(b.moteur->signalerAbsence(std::nullopt, RaisonAbsence::veille));
    EXPECT_TRUE(b.prendre().empty());
    EXPECT_EQ(contenu(b.fichierEnCours()), fichier);
    EXPECT_EQ(notifications, 0);

    EXPECT_TRUE(b.moteur->signalerRetour());
    // Signal and return happen at the same clock instant, yet the length is 600 s: it runs from
    // the recorded start of the absence, not from the moment the signal arrived.
    EXPECT_EQ(b.prendre(), (Evenements{Evenement::retour(600)}));
    EXPECT_FALSE(b.moteur->signalerRetour());

    // Right after a closed absence: never before its end. In the future: now.
    b.avancer(100);
    EXPECT_TRUE(b.moteur->signalerAbsence(debut, RaisonAbsence::ecranVerrouille));
    // The clock is at 700 s after the start and the signal claims 0 s. The previous absence ended
    // at 600 s, so the new one opens there, which keeps absences from overlapping and being
    // counted twice.
    EXPECT_EQ(b.moteur->seance()->absences.back().debut, debut + 600);
    b.moteur->signalerRetour();
    b.avancer(100);
    EXPECT_TRUE(b.moteur->signalerAbsence(b.horloge->maintenant() + 500, RaisonAbsence::veille));
    EXPECT_EQ(b.moteur->seance()->absences.back().debut, b.horloge->maintenant());
    EXPECT_TRUE(b.moteur->estAbsent());
}

// Distractions are taken during a break as well as during work. While one is open, a second signal
// is refused and keeps the first name, and the return reports the time since it opened, 45 s here.
// A distraction may also have no name.
TEST(MoteurSignaux, DecrochagesDansTousLesEtats)
{
    Banc b;
    commencer(b, pomodoro());
    travailler(b, 1500);
    b.moteur->commencerPause();
    b.prendre();
    EXPECT_TRUE(b.moteur->signalerDecrochage("Navigateur"));
    EXPECT_FALSE(b.moteur->signalerDecrochage("Autre"));
    EXPECT_EQ(b.prendre(), (Evenements{Evenement::decrochage("Navigateur")}));
    EXPECT_TRUE(b.moteur->estDecroche());
    b.avancer(45);
    EXPECT_TRUE(b.moteur->signalerRetourAuTravail());
    EXPECT_EQ(b.prendre(), (Evenements{Evenement::retourAuTravail(45)}));
    EXPECT_FALSE(b.moteur->signalerRetourAuTravail());
    EXPECT_TRUE(b.moteur->signalerDecrochage(std::nullopt));
    EXPECT_EQ(b.prendre(), (Evenements{Evenement::decrochage(std::nullopt)}));
}

// -- Ending -------------------------------------------------------------------------------------------------

TEST(MoteurTerminer, TableDesAboutissements)
{
    // The three outcomes terminer() can give; the switch further down maps each one to its event
    // and its traces in the journal.
    enum class Fin
    {
        fauxDepart,
        terminee,
        inachevee
    };
    struct Cas
    {
        const char* nom;
        Seance::ModeDeSeance mode;
        std::function<void(Banc&)> script;
        Fin attendue;
    };
    // Both helpers return scripts that run later, from the table, so they capture their arguments
    // by value: references would point to parameters that no longer exist.
    auto travail = [](double s) { return [s](Banc& b) { travailler(b, s); }; };
    auto cycles = [](int n, double duree) {
        // Skips the break between cycles but not after the last one, so n = 4 with 1500 s gives
        // four full cycles and 6000 s of work, and the session ends while still in cycle 4.
        return [n, duree](Banc& b) {
            for (int i = 0; i < n; ++i) {
                if (i > 0) b.moteur->sauterPause();
                travailler(b, duree);
            }
        };
    };
    // A plan that has been met wins over the 300 s threshold: one planned cycle of 120 s ends as
    // terminee. Otherwise less than 300 s of work is a false start. From 300 s on, an unmet plan
    // gives inachevee and a session without a plan gives terminee. The last row lasts 600 s but
    // holds 120 + 120 = 240 s of work, hence a false start.
    const Cas cas[] = {
        {"libre sans durée, 299 s", libre(), travail(299), Fin::fauxDepart},
        {"libre sans durée, 300 s", libre(), travail(300), Fin::terminee},
        {"libre 45 min, 2 min", libre(2700), travail(120), Fin::fauxDepart},
        {"libre 45 min, 10 min", libre(2700), travail(600), Fin::inachevee},
        {"libre 45 min, 45 min", libre(2700), travail(2700), Fin::terminee},
        {"Pomodoro d'un cycle de 2 min, fait", pomodoro(120, 300, 900, 4, 1), travail(120), Fin::terminee},
        {"Pomodoro 4 prévus, 2 faits", pomodoro(), cycles(2, 1500), Fin::inachevee},
        {"Pomodoro 4 prévus, 4 faits", pomodoro(), cycles(4, 1500), Fin::terminee},
        {"Pomodoro sans fin prévue, 300 s", pomodoro(1500, 300, 900, 4, 0), travail(300), Fin::terminee},
        {"Pomodoro sans fin prévue, 299 s", pomodoro(1500, 300, 900, 4, 0), travail(299), Fin::fauxDepart},
        {"10 min dont 6 suspendues", libre(),
         [](Banc& b) {
             travailler(b, 120);
             b.moteur->suspendre();
             travailler(b, 360);
             b.moteur->reprendre();
             travailler(b, 120);
         },
         Fin::fauxDepart},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Banc b;
        const std::optional<Seance::Bilan> bilanPrecedent = b.moteur->dernierBilan();
        commencer(b, c.mode);
        c.script(b);
        b.prendre();
        const Seance::FinDeSeance fin = b.moteur->terminer();
        EXPECT_EQ(b.moteur->etat(), Etat::aucuneSeance());
        EXPECT_FALSE(fs::exists(b.fichierEnCours()));
        // Ending makes a single event whatever the outcome; the size is asserted because the cases
        // below read its first element.
        const Evenements evenements = b.prendre();
        ASSERT_EQ(evenements.size(), 1u);
        switch (c.attendue) {
        case Fin::fauxDepart:
            EXPECT_TRUE(fin.estFauxDepart()) << fin;
            EXPECT_EQ(evenements[0], Evenement::fauxDepart());
            EXPECT_EQ(b.moteur->dernierBilan(), bilanPrecedent);
            EXPECT_TRUE(b.moteur->journal().seancesDuJour().empty());
            break;
        case Fin::terminee:
            // Asserted rather than expected, because a false start has no summary and the next
            // lines dereference it.
            ASSERT_TRUE(fin.estTerminee()) << fin;
            EXPECT_EQ(evenements[0], Evenement::seanceTerminee(*fin.bilan()));
            EXPECT_EQ(fin.bilan()->aboutissement, Seance::Aboutissement::terminee);
            break;
        case Fin::inachevee:
            ASSERT_TRUE(fin.estInachevee()) << fin;
            EXPECT_EQ(evenements[0], Evenement::seanceInachevee(*fin.bilan()));
            EXPECT_EQ(fin.bilan()->aboutissement, Seance::Aboutissement::inachevee);
            break;
        }
        // The pointer is null for a false start. When there is a summary, the same one must appear
        // in four places: the return value, dernierBilan, the day's list in memory and the day
        // file.
        if (const Seance::Bilan* bilan = fin.bilan()) {
            EXPECT_EQ(b.moteur->dernierBilan(), *bilan);
            EXPECT_EQ(b.moteur->journal().seancesDuJour(), (std::vector<Seance::Bilan>{*bilan}));
            EXPECT_EQ(lireJson(b.fichierJournee("2026-12-07"))["seances"][0]["id"], bilan->id.texte());
        }
    }
}

TEST(MoteurTerminer, FauxDepartGardeSeulementSesPensees)
{
    Banc b;
    // A first session gives a summary that the false starts must leave alone.
    commencer(b, libre());
    travailler(b, 400);
    // Copied at once, because the result of terminer() is a temporary that is gone by the next
    // statement.
    const Seance::Bilan premier = *b.moteur->terminer().bilan();

    commencer(b, libre());
    // Ends with no work and no thought.
    b.moteur->terminer();
    EXPECT_EQ(lireJson(b.fichierJournee("2026-12-07"))["seances"].size(), 1u);
    EXPECT_FALSE(lireJson(b.fichierJournee("2026-12-07")).contains("pensees")) << "no thought, nothing written";

    commencer(b, libre());
    const auto p1 = b.moteur->noterPensee("une");
    const auto p2 = b.moteur->noterPensee("deux");
    b.prendre();
    EXPECT_TRUE(b.moteur->terminer().estFauxDepart());
    // The thoughts outlive the discarded session, in the order they were noted, as loose thoughts
    // of the day rather than as part of a summary.
    EXPECT_EQ(b.moteur->journal().penseesHorsSeance(), (std::vector<Seance::Pensee>{p1, p2}));
    EXPECT_EQ(lireJson(b.fichierJournee("2026-12-07"))["pensees"].size(), 2u);
    EXPECT_EQ(b.moteur->dernierBilan(), premier);
    EXPECT_FALSE(fs::exists(b.fichierEnCours()));
}

TEST(MoteurTerminer, IntervallesOuvertsFermesALaFinEtCeQueJaiFait)
{
    Banc b;
    commencer(b, libre());
    // The absence opens at 600 s, the distraction at 700 s, and the session ends at 750 s with
    // both still open. Closed at the end, they last 150 s and 50 s. The distraction lies wholly
    // inside the absence, so it adds no time, although it is still counted as one. Focused time is
    // 750 - 150 = 600 s.
    travailler(b, 600);
    b.moteur->signalerAbsence(std::nullopt, RaisonAbsence::inactivite);
    travailler(b, 100);
    b.moteur->signalerDecrochage("Jeu");
    travailler(b, 50);
    const auto fin = b.moteur->terminer("   ");
    ASSERT_TRUE(fin.bilan());
    EXPECT_EQ(fin.bilan()->tempsAbsent, 150);
    EXPECT_EQ(fin.bilan()->tempsDecroche, 0) << "covered by the absence";
    EXPECT_EQ(fin.bilan()->tempsConcentre, 600);
    EXPECT_EQ(fin.bilan()->decrochages, 1);
    // A text of blanks is stored as no text at all, not as an empty string.
    EXPECT_EQ(fin.bilan()->ceQueJaiFait, std::nullopt);

    commencer(b, libre());
    travailler(b, 600);
    EXPECT_EQ(b.moteur->terminer(" Le plan \n").bilan()->ceQueJaiFait, "Le plan");
}

TEST(MoteurTerminer, NoterCeQueJaiFait)
{
    Banc b;
    EXPECT_EQ(erreurDe([&] { b.moteur->terminer(); }), ErreurDeSeance::aucuneSeanceEnCours());
    commencer(b, libre());
    travailler(b, 400);
    const Seance::Bilan premier = *b.moteur->terminer().bilan();
    commencer(b, libre());
    travailler(b, 400);
    const Seance::Bilan second = *b.moteur->terminer().bilan();
    b.prendre();

    // An identifier the journal does not know is refused, and the refusal leaves the last summary
    // alone.
    EXPECT_EQ(erreurDe([&] { b.moteur->noterCeQueJaiFait("x", Fondation::Uuid::aleatoire()); }),
              ErreurDeSeance::seanceIntrouvable());
    EXPECT_EQ(b.moteur->dernierBilan(), second);

    // An earlier summary: the journal changes, dernierBilan does not.
    b.moteur->noterCeQueJaiFait("avant", premier.id);
    EXPECT_EQ(b.moteur->journal().seancesDuJour()[0].ceQueJaiFait, "avant");
    EXPECT_EQ(b.moteur->dernierBilan(), second);

    b.moteur->noterCeQueJaiFait("  la conclusion ", second.id);
    EXPECT_EQ(b.moteur->dernierBilan()->ceQueJaiFait, "la conclusion");
    // The engine's last summary and the journal's entry are both updated; if one were missed, the
    // two would disagree about the same session.
    EXPECT_EQ(b.moteur->journal().seancesDuJour()[1], *b.moteur->dernierBilan());
    EXPECT_TRUE(b.prendre().empty()) << "no event";

    // It survives the start of a new session.
    commencer(b, libre());
    EXPECT_EQ(b.moteur->dernierBilan()->ceQueJaiFait, "la conclusion");
}

TEST(MoteurTerminer, PomodoroDeDeuxCyclesDeBoutEnBout)
{
    Banc b;
    commencer(b, pomodoro(1500, 300, 900, 4, 2), "Relire la thèse");
    // 600 s focused, 120 s distracted and 780 s focused make the first cycle of 1500 s; a 300 s
    // break and a second 1500 s cycle follow. Work is 3000 s, focused time 3000 - 120 = 2880 s and
    // real length 3300 s. The planned length is also 3300 s: two cycles and the one break between
    // them, with none after the last.
    travailler(b, 600);
    b.moteur->signalerDecrochage("Vidéos");
    travailler(b, 120);
    b.moteur->signalerRetourAuTravail();
    travailler(b, 780);
    b.moteur->commencerPause();
    travailler(b, 300);
    b.moteur->reprendre();
    travailler(b, 1500);
    const auto fin = b.moteur->terminer();
    ASSERT_TRUE(fin.estTerminee()) << fin;

    ASSERT_TRUE(fs::is_directory(b.dossier.chemin() / "journees"));
    std::vector<fs::path> fichiers;
    for (const auto& e : fs::directory_iterator(b.dossier.chemin() / "journees"))
        fichiers.push_back(e.path());
    ASSERT_EQ(fichiers.size(), 1u);
    std::string texte;
    ASSERT_FALSE(Fondation::lireFichier(fichiers[0], texte));
    // Looks at the raw text because parsing hides the layout: this one also fixes the spaces
    // around the colon.
    EXPECT_NE(texte.find("\"aboutissement\" : \"terminee\""), std::string::npos) << texte;
    const auto json = lireJson(fichiers[0]);
    ASSERT_EQ(json["seances"].size(), 1u);
    const auto& s = json["seances"][0];
    EXPECT_EQ(s["aboutissement"], "terminee");
    EXPECT_EQ(s["tempsDeTravail"], 3000);
    EXPECT_EQ(s["tempsConcentre"], 2880);
    EXPECT_EQ(s["tempsDecroche"], 120);
    EXPECT_EQ(s["decrochages"], 1);
    EXPECT_EQ(s["cyclesTermines"], 2);
    EXPECT_EQ(s["tempsDePause"], 300);
    EXPECT_EQ(s["travailPrevu"], 3000);
    EXPECT_EQ(s["dureePrevue"], 3300);
    EXPECT_EQ(s["dureeReelle"], 3300);
    EXPECT_EQ(s["intention"], "Relire la thèse");
    EXPECT_FALSE(fs::exists(b.fichierEnCours()));
}

// -- Restore ------------------------------------------------------------------------------------------------

TEST(MoteurRestauration, SansTickNiEvenement)
{
    Banc b;
    commencer(b, pomodoro());
    travailler(b, 600);
    b.moteur->suspendre();
    b.moteur->noterPensee("garder");
    b.moteur->signalerDecrochage("Jeu");
    // Held by value, so the comparison after the restart is made against the record as it stood
    // before the stop.
    const auto avant = b.moteur->seance();
    b.avancer(7200); // two hours while the program is stopped
    b.redemarrer();
    // The whole record must come back equal, including the distraction left open. The two hours
    // away add no slice, close nothing and announce nothing.
    EXPECT_EQ(b.moteur->seance(), avant);
    EXPECT_EQ(b.moteur->etat(), Etat::suspendue(1));
    EXPECT_TRUE(b.prendre().empty());
}

TEST(MoteurRestauration, FinInterrompueEntreLEnregistrementEtLEffacement)
{
    // A stop after the summary (or the thoughts) reached the day file and before the running-session file was
    // deleted: the restart must neither restore the session nor record it a second time.
    struct Cas
    {
        const char* nom;
        double travail;
        bool pensee;
        double avantRedemarrage;
    };
    // The second case restarts when the clock is already two days past the recorded end, so the
    // summary is not in the day file of the restart. The third works 60 s, below the threshold,
    // and must be recognised by its thought, since a false start leaves no summary.
    const Cas cas[] = {
        {"même journée", 600, false, 60},
        {"redémarrage deux jours plus tard", 600, true, 2 * 86400},
        {"faux départ avec pensée", 60, true, 60},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Banc b;
        commencer(b, libre());
        if (c.pensee) b.moteur->noterPensee("idée");
        travailler(b, c.travail);
        // The interruption is simulated: the running-session file is saved just before the end,
        // terminer() writes the day file and deletes the running one, and the saved text is then
        // put back. The folder now looks as it would after a stop between those two steps.
        const std::string copie = contenu(b.fichierEnCours());
        b.moteur->terminer();
        SeanceEssai::ecrireTexte(b.fichierEnCours(), copie);
        b.avancer(c.avantRedemarrage);
        b.redemarrer();
        EXPECT_EQ(b.moteur->seance(), std::nullopt);
        EXPECT_FALSE(fs::exists(b.fichierEnCours()));
        EXPECT_FALSE(b.moteur->journal().erreurDisque());
        const auto json = lireJson(b.fichierJournee("2026-12-07"));
        // The work time tells which trace to count: 600 s left a summary, 60 s left a loose
        // thought. A count of exactly one shows that the restart did not add a second.
        if (c.travail >= Banc::seuilFauxDepart) {
            EXPECT_EQ(json["seances"].size(), 1u);
        } else {
            EXPECT_EQ(json["pensees"].size(), 1u);
        }
    }
    // A session that was not recorded is restored, even days later.
    Banc b;
    commencer(b, libre());
    travailler(b, 600);
    b.avancer(3 * 86400);
    b.redemarrer();
    ASSERT_TRUE(b.moteur->seance());
    EXPECT_EQ(b.moteur->etat(), Etat::travail(1));
}

// -- Disk failures ------------------------------------------------------------------------------------------

TEST(MoteurErreurDisque, LesCommandesContinuentEtLaProchaineEcritureRattrape)
{
    Banc b;
    // The day folder blocked by a regular file: the summary cannot be written.
    SeanceEssai::ecrireTexte(b.dossier.chemin() / "journees", "bouchon");
    commencer(b, libre());
    travailler(b, 600);
    const auto fin = b.moteur->terminer();
    // A failed write does not change the result of the command: the caller still gets its summary,
    // and the failure is reported through the journal's erreurDisque().
    ASSERT_TRUE(fin.estTerminee());
    ASSERT_TRUE(b.moteur->journal().erreurDisque());
    EXPECT_EQ(b.moteur->journal().erreurDisque()->rfind("Écriture de 2026-12-07.json impossible : ", 0), 0u);
    EXPECT_TRUE(fs::exists(b.fichierEnCours())) << "kept until the summary is safe on disk";

    // Restarted now, the session comes back rather than being lost.
    b.redemarrer();
    ASSERT_TRUE(b.moteur->seance());
    // The identifier is the same as that of the summary already returned, which is how a later end
    // replaces it instead of adding another session.
    EXPECT_EQ(b.moteur->seance()->id, fin.bilan()->id);

    // Unblocked: the next end writes it once, and the message goes.
    fs::remove(b.dossier.chemin() / "journees");
    // The restored session goes on from its 600 s of work, so it ends well above the threshold
    // with 660 s.
    travailler(b, 60);
    b.moteur->terminer();
    EXPECT_FALSE(b.moteur->journal().erreurDisque());
    EXPECT_FALSE(fs::exists(b.fichierEnCours()));
    const auto json = lireJson(b.fichierJournee("2026-12-07"));
    ASSERT_EQ(json["seances"].size(), 1u);
    EXPECT_EQ(json["seances"][0]["id"], fin.bilan()->id.texte());
}

TEST(MoteurErreurDisque, FichierEnCoursBloquePuisEcritAuProchainChangement)
{
    Banc b;
    const fs::path bouchon = b.dossier.chemin() / "bouchon";
    SeanceEssai::ecrireTexte(bouchon, "x");
    // The engine is given a regular file as its folder, so even the running session cannot be
    // written. The bench's own path helpers still point to its usual folder, hence the path built
    // by hand at the end of this test.
    b.moteur = std::make_unique<Seance::MoteurDeSeance>(bouchon, b.horloge, 4, Banc::seuilFauxDepart,
                                                        Banc::seuilDecrochageProlonge, b.calendrier);
    b.moteur->commencer("Écrire", libre());
    b.moteur->noterPensee("une");
    ASSERT_TRUE(b.moteur->journal().erreurDisque());
    const std::string& message = *b.moteur->journal().erreurDisque();
    EXPECT_EQ(message.rfind("Écriture de seance-en-cours.json impossible : ", 0), 0u) << message;
    EXPECT_EQ(message.find("Erreur système"), std::string::npos) << "described in French: " << message;
    EXPECT_EQ(b.moteur->etat(), Etat::travail(1));

    fs::remove(bouchon);
    b.moteur->noterPensee("deux");
    EXPECT_FALSE(b.moteur->journal().erreurDisque());
    // Both thoughts are there although the first was noted while the disk was blocked: a write
    // saves the whole session, so the next one that succeeds also carries what the failed ones
    // missed.
    EXPECT_EQ(lireJson(bouchon / "seance-en-cours.json")["seance"]["pensees"].size(), 2u);
}

// -- Re-entry from an observer of the record ----------------------------------------------------------------

// Observers of the record are told inside the command, before the file is written and before the events go out.
// One that ends the session, or starts the next one, from there must leave the disk as the last command left it.
TEST(MoteurReentree, ObservateurQuiTermineLaSeancePendantUneCommande)
{
    struct Cas
    {
        const char* nom;
        double travailAvant;
        // Tells the observer at which change to end the session: the first record that already
        // shows the effect of the command under test.
        std::function<bool(const Seance::SeanceEnCours&)> declencheur;
        std::function<void(Banc&)> commande;
        Evenement evenementDeLaCommande;
    };
    // The announcement case prepares 1440 s and not 1500, because travailler() calls actualiser()
    // and would announce the cycle before the observer is connected. The remaining 60 s are played
    // inside the command.
    const Cas cas[] = {
        {"suspendre", 1500, [](const auto& s) { return s.etat().estSuspendue(); },
         [](Banc& b) { b.moteur->suspendre(); }, Evenement::suspendue(1)},
        {"commencer une pause", 1500, [](const auto& s) { return s.etat().estPause(); },
         [](Banc& b) { b.moteur->commencerPause(); }, Evenement::pauseCommencee(PauseGenre::courte, 300)},
        {"une annonce du tick", 1440, [](const auto& s) { return s.dernierCycleAnnonce == 1; },
         [](Banc& b) {
             b.avancer(60);
             b.moteur->actualiser();
         },
         Evenement::tempsEcoule(1, false)},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Banc b;
        commencer(b, pomodoro(1500, 300, 900, 4, 0));
        travailler(b, c.travailAvant);
        std::optional<Seance::FinDeSeance> fin;
        Fondation::Connexion connexion = b.moteur->changementSeance().connecter([&](const auto& s) {
            // terminer() notifies this observer again, before fin has been assigned; that nested
            // call carries no session, so the test on s stops the recursion. The test on fin then
            // prevents a second end on any later change.
            if (s && !fin && c.declencheur(*s)) fin = b.moteur->terminer();
        });
        c.commande(b);
        connexion.deconnecter();
        ASSERT_TRUE(fin);
        ASSERT_TRUE(fin->estTerminee()) << *fin;
        EXPECT_EQ(b.moteur->etat(), Etat::aucuneSeance());
        EXPECT_FALSE(fs::exists(b.fichierEnCours())) << "the ended session came back to disk";
        // The end comes first although it was requested second: the observer runs inside the
        // command, before the command has sent its own event. That event is still delivered
        // afterwards.
        EXPECT_EQ(b.prendre(), (Evenements{Evenement::seanceTerminee(*fin->bilan()), c.evenementDeLaCommande}));
        b.redemarrer();
        EXPECT_EQ(b.moteur->seance(), std::nullopt);
        EXPECT_EQ(b.moteur->journal().seancesDuJour().size(), 1u);
    }
}

TEST(MoteurReentree, ObservateurQuiCommenceLaSuivantePendantLaFin)
{
    for (const double travail : {60.0, 600.0}) { // a false start with a thought, a recorded session
        SCOPED_TRACE(travail);
        Banc b;
        commencer(b, libre());
        b.moteur->noterPensee("à garder");
        travailler(b, travail);
        bool relance = false;
        Fondation::Connexion connexion = b.moteur->changementSeance().connecter([&](const auto& s) {
            if (!s && !relance) {
                // Set before the nested start, so that the observer starts one session and no
                // more, even when it is notified again during that call.
                relance = true;
                b.moteur->commencer("La suivante", libre());
            }
        });
        b.moteur->terminer();
        connexion.deconnecter();
        ASSERT_TRUE(relance);
        ASSERT_EQ(b.moteur->intention(), "La suivante");
        EXPECT_TRUE(fs::exists(b.fichierEnCours())) << "the end of the last session deleted the new one's file";
        // The identifier is compared after the restart, so the file must hold the new session and
        // not the one that has just ended.
        const Fondation::Uuid id = b.moteur->seance()->id;
        b.redemarrer();
        ASSERT_TRUE(b.moteur->seance());
        EXPECT_EQ(b.moteur->seance()->id, id);
    }
}

TEST(MoteurReentree, UnRecepteurTrouveLesFichiersDejaEcrits)
{
    // Each receiver reads the disk at once: the change it hears of is already written.
    Banc b;
    // Differences are gathered as text and compared once at the end, so a failure shows every late
    // file together with the state it was seen in.
    std::vector<std::string> ecarts;
    int notifications = 0;
    const auto suivi = b.moteur->changementSeance().connecter([&](const std::optional<Seance::SeanceEnCours>& s) {
        ++notifications;
        if (s) {
            const auto surDisque = Seance::Journal::FichierEnCours::depuisJson(lireJson(b.fichierEnCours())).seance;
            if (surDisque != *s) ecarts.push_back("fichier en cours en retard sur " + s->etat().description());
        } else {
            if (fs::exists(b.fichierEnCours())) ecarts.push_back("fichier en cours encore là à la fin");
            if (lireJson(b.fichierJournee("2026-12-07"))["seances"].size() != 1) ecarts.push_back("bilan pas écrit");
        }
    });
    // The journal's own notification is checked as well: when it is sent, the day file must
    // already hold as many sessions as the list it passes.
    const auto journee = b.moteur->journal().changementSeancesDuJour().connecter([&](const auto& seances) {
        if (lireJson(b.fichierJournee("2026-12-07"))["seances"].size() != seances.size())
            ecarts.push_back("fichier du jour en retard");
    });
    b.moteur->commencer("x", pomodoro(1500, 300, 900, 4, 0));
    b.avancer(1500);
    b.moteur->actualiser();
    b.moteur->commencerPause();
    b.moteur->noterPensee("p");
    b.moteur->signalerAbsence(std::nullopt, RaisonAbsence::veille);
    b.moteur->terminer();
    // One notification for each of the six changes: start, end-of-cycle announcement, break,
    // thought, absence and end. The clock's move alone makes none.
    EXPECT_EQ(notifications, 6);
    EXPECT_EQ(ecarts, std::vector<std::string>{});
}

// -- A subscriber that fails ------------------------------------------------------------------------------------

TEST(MoteurAbonnes, UnAbonneQuiLeveNeFaitEchouerNiLaCommandeNiLesSuivants)
{
    Banc b; // its recorder is the first subscriber
    int levees = 0;
    const auto fautif = b.moteur->abonner([&](const Evenement&) {
        ++levees;
        throw std::runtime_error("abonné fautif");
    });
    Evenements suivant;
    // Subscribed after the failing one on purpose: with the bench's recorder before it, the test
    // can compare what was heard on either side of the exception.
    const auto apres = b.moteur->abonner([&](const Evenement& e) { suivant.push_back(e); });

    struct Etape
    {
        const char* nom;
        std::function<void()> commande;
    };
    // One planned cycle of 1500 s, so the tick's announcement falls due during the fourth step and
    // the last step ends a session whose plan is met.
    const Etape etapes[] = {
        {"commencer", [&] { b.moteur->commencer("Rapport", pomodoro(1500, 300, 900, 4, 1)); }},
        {"noter une pensée", [&] { b.moteur->noterPensee("idée"); }},
        {"décrocher", [&] { b.moteur->signalerDecrochage("Jeu"); }},
        {"une annonce du tick",
         [&] {
             b.avancer(1500);
             b.moteur->actualiser();
         }},
        {"terminer", [&] { b.moteur->terminer(); }},
    };
    std::size_t total = 0;
    for (const Etape& etape : etapes) {
        SCOPED_TRACE(etape.nom);
        suivant.clear();
        EXPECT_NO_THROW(etape.commande());
        const Evenements entendus = b.prendre();
        EXPECT_FALSE(entendus.empty());
        // Same events in the same order on both sides of the failing subscriber, compared step by
        // step because both lists are emptied for each command.
        EXPECT_EQ(suivant, entendus) << "the subscriber after the failing one missed events";
        total += entendus.size();
    }
    // The failing subscriber was called for every event, so throwing does not get it removed.
    EXPECT_EQ(levees, static_cast<int>(total));
    // The end went through: the session is in the day's journal and its running file is gone, also on disk.
    EXPECT_EQ(b.moteur->etat(), Etat::aucuneSeance());
    EXPECT_FALSE(fs::exists(b.fichierEnCours()));
    ASSERT_EQ(lireJson(b.fichierJournee("2026-12-07"))["seances"].size(), 1u);
    EXPECT_EQ(lireJson(b.fichierJournee("2026-12-07"))["seances"][0]["pensees"].size(), 1u);
}
