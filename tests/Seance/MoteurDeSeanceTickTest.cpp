/*
 * Drives a session engine with a hand-moved clock and checks which events come out, in which
 * order, and when. A test starts a session, empties the bench's record with prendre(), moves the
 * clock, then lets a tick (actualiser) or a command deliver what fell due. Later tests hand the
 * ticks to a manual scheduler, whose time runs apart from the bench's clock, so both have to be
 * advanced. The last ones cover subscribers that come and go during a delivery, and the buffered
 * stream that another thread may read or end. Events are delivered on the main thread, and a
 * session started from another thread stops the process.
 */
#include "Fondation/PlanificateurManuel.hpp"
#include "Seance/MoteurDeSeance.hpp"
#include "support/MoteurEssai.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <thread>
#include <vector>

using Seance::Evenement;
using Seance::PauseGenre;
using SeanceEssai::Banc;
using SeanceEssai::libre;
using SeanceEssai::lireJson;
using SeanceEssai::pomodoro;
using SeanceEssai::utc;

using Evenements = std::vector<Evenement>;

namespace {

// One step of a timeline: move the clock, maybe run a command, tick, and compare the events.
struct Pas
{
    // Seconds since the previous step, not since the start. A step of 0 runs its command at the
    // very instant of the step before.
    double avance;
    // Left as nullptr when the step is a bare tick.
    std::function<void(Seance::MoteurDeSeance&)> commande;
    // Events of the command and of the tick together, in order. An empty list asserts silence,
    // which is how the tables show that an announcement is not repeated.
    Evenements attendus;
};

// Plays the steps in order on one engine. The caller has to empty the record first, since the
// first comparison would otherwise also see the events of commencer.
void derouler(Banc& b, const std::vector<Pas>& pas)
{
    double total = 0;
    for (const Pas& p : pas) {
        total += p.avance;
        // The running total places a failure on the timeline: steps of 1000, 300 and 499 fail as
        // "à 1799 s" with decimals, whichever row of the table it was.
        SCOPED_TRACE("à " + std::to_string(total) + " s");
        b.avancer(p.avance);
        // Calling an empty std::function throws, hence the test. The command runs before the tick,
        // so anything already due has to come out of the command itself.
        if (p.commande) p.commande(*b.moteur);
        b.moteur->actualiser();
        // Taking the events also empties the record, so that the next step is compared with its
        // own events alone.
        EXPECT_EQ(b.prendre(), p.attendus);
    }
}

const auto suspendre = [](Seance::MoteurDeSeance& m) { m.suspendre(); };
const auto reprendre = [](Seance::MoteurDeSeance& m) { m.reprendre(); };
const auto sauter = [](Seance::MoteurDeSeance& m) { m.sauterPause(); };
const auto commencerPause = [](Seance::MoteurDeSeance& m) { m.commencerPause(); };
const auto decrocher = [](Seance::MoteurDeSeance& m) { m.signalerDecrochage("Jeu"); };
const auto raccrocher = [](Seance::MoteurDeSeance& m) { m.signalerRetourAuTravail(); };

// fin marks the end of the last planned work. It defaults to false because most rows describe a
// cycle with others to follow.
Evenement ecoule(int cycle, bool fin = false)
{
    return Evenement::tempsEcoule(cycle, fin);
}

} // namespace

// -- Announcements ------------------------------------------------------------------------------------------

TEST(MoteurTick, TempsEcouleUneFoisParCycleDecaleParLesSuspensions)
{
    Banc b;
    b.moteur->commencer("x", pomodoro(1500, 300, 900, 4, 2));
    b.prendre();
    // Suspended time does not count as work: 1000 + 499 + 1 reaches 1500 s of work at 1800 s on
    // the clock. The suspension during the overrun shows that resuming does not announce cycle 1
    // again. Cycle 2 starts its own count from zero and carries the end flag, since two cycles are
    // planned.
    derouler(b, {
                    {1000, suspendre, {Evenement::suspendue(1)}},
                    {300, reprendre, {Evenement::reprise(1)}},
                    {499, nullptr, {}},
                    {1, nullptr, {ecoule(1)}}, // 1500 s of work, 5 min later than without the suspension
                    {600, nullptr, {}},        // overrunning: not again
                    {0, suspendre, {Evenement::suspendue(1)}},
                    {60, reprendre, {Evenement::reprise(1)}},
                    {60, sauter, {Evenement::pauseSautee(1), Evenement::travailCommence(2)}},
                    {1499, nullptr, {}},
                    {1, nullptr, {ecoule(2, true)}}, // the last planned cycle
                    {3600, nullptr, {}},
                });
}

// The end flag depends on the mode. It is set for the last planned cycle, or for a free session
// that reaches its duration, and stays false when no number of cycles is planned.
TEST(MoteurTick, FinDeSeanceSelonLeMode)
{
    struct Cas
    {
        const char* nom;
        Seance::ModeDeSeance mode;
        std::vector<Pas> pas;
    };
    // In the first case neither cycle is final, however many follow. The free session without
    // duration is ticked at 8640 s and again at 28640 s, and has nothing to announce at either.
    const Cas cas[] = {
        {"Pomodoro sans cycles prévus",
         pomodoro(60, 30, 90, 4, 0),
         {{60, nullptr, {ecoule(1)}},
          {0, sauter, {Evenement::pauseSautee(1), Evenement::travailCommence(2)}},
          {60, nullptr, {ecoule(2)}}}},
        {"Pomodoro d'un cycle", pomodoro(60, 30, 90, 4, 1), {{59, nullptr, {}}, {1, nullptr, {ecoule(1, true)}}}},
        {"libre de 45 min", libre(2700), {{2699, nullptr, {}}, {1, nullptr, {ecoule(1, true)}}, {2700, nullptr, {}}}},
        {"libre sans durée", libre(), {{86400 * 0.1, nullptr, {}}, {20000, nullptr, {}}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // A new bench for each mode, because the previous case leaves its session running.
        Banc b;
        b.moteur->commencer("x", c.mode);
        b.prendre();
        derouler(b, c.pas);
    }
}

// The mark that a pause has been announced belongs to one pause. It silences the further 120 s of
// the first pause, and must be cleared when the second begins, or that one would end unannounced.
TEST(MoteurTick, PauseEcouleeUneFoisParPause)
{
    Banc b;
    b.moteur->commencer("x", pomodoro());
    b.prendre();
    // The tick at 299 s is silent and the one at 300 s speaks, so the limit is inclusive. Nothing
    // moves on by itself at that point: cycle 2 waits for the reprendre command.
    derouler(b, {
                    {1500, nullptr, {ecoule(1)}},
                    {0, commencerPause, {Evenement::pauseCommencee(PauseGenre::courte, 300)}},
                    {299, nullptr, {}},
                    {1, nullptr, {Evenement::pauseEcoulee()}},
                    {120, nullptr, {}},
                    {0, reprendre, {Evenement::travailCommence(2)}},
                    {1500, nullptr, {ecoule(2)}},
                    {0, commencerPause, {Evenement::pauseCommencee(PauseGenre::courte, 300)}},
                    {300, nullptr, {Evenement::pauseEcoulee()}}, // the next pause has its own
                });
}

// Two measures of the same décrochage differ here. The prolonged announcement counts work alone,
// 60 + 59 + 1 = 120 s, while the return reports all the time gone by, 60 + 500 + 59 + 1 + 600 =
// 1220 s, suspension included.
TEST(MoteurTick, DecrochageProlongeAuBoutDe120SecondesDeTravail)
{
    Banc b;
    b.moteur->commencer("x", pomodoro());
    b.prendre();
    derouler(b, {
                    {10, decrocher, {Evenement::decrochage("Jeu")}},
                    {60, suspendre, {Evenement::suspendue(1)}},
                    {500, nullptr, {}}, // suspended: does not count, nothing announced
                    {0, reprendre, {Evenement::reprise(1)}},
                    {59, nullptr, {}}, // 119 s of work
                    {1, nullptr, {Evenement::decrochageProlonge()}},
                    {600, nullptr, {}}, // once per décrochage
                    {0, raccrocher, {Evenement::retourAuTravail(1220)}},
                    {0, decrocher, {Evenement::decrochage("Jeu")}}, // a new one counts afresh
                    {119, nullptr, {}},
                    {1, nullptr, {Evenement::decrochageProlonge()}},
                });
    // The flag is in the file, with the décrochage.
    EXPECT_EQ(lireJson(b.fichierEnCours())["seance"]["decrochages"][1]["prolongementAnnonce"], true);
}

// A command must first deliver what was due before it acts. Otherwise the suspension would be
// reported ahead of the end of work that preceded it.
TEST(MoteurTick, UneCommandeApresTrenteMinutesLivreDAbordLesAnnonces)
{
    Banc b;
    b.moteur->commencer("x", pomodoro());
    b.moteur->signalerDecrochage("Jeu");
    b.prendre();
    // Both limits are passed at once: 1500 s of work and 120 s of décrochage. The end of work
    // comes out first although it fell due later, so the order is fixed and does not follow the
    // due times.
    b.avancer(1800);
    // No tick is made in this test, so the announcements can come from nowhere but this command.
    b.moteur->suspendre();
    EXPECT_EQ(b.prendre(), (Evenements{ecoule(1), Evenement::decrochageProlonge(), Evenement::suspendue(1)}));
}

TEST(MoteurTick, NouvelleJourneeEnPremier)
{
    // Without a session: the day changes at 04:00, and the journal holds the new day's (empty) lists.
    Banc b("2026-12-07T03:00:00.000Z");
    b.moteur->commencer("hier", libre());
    b.avancer(600);
    b.moteur->terminer();
    EXPECT_EQ(b.moteur->journal().seancesDuJour().size(), 1u);
    b.prendre();
    // The clock already stands at 03:10 after the 600 s session, so this brings it to 03:59:59,
    // one second short of the change of day.
    b.avancer(3599 - 600);
    b.moteur->actualiser();
    EXPECT_TRUE(b.prendre().empty());
    b.avancer(1);
    b.moteur->actualiser();
    EXPECT_EQ(b.prendre(), (Evenements{Evenement::nouvelleJournee()}));
    EXPECT_EQ(b.moteur->journal().journee(), "2026-12-07");
    EXPECT_TRUE(b.moteur->journal().seancesDuJour().empty());

    // With a session and an announcement due: the new day first.
    b.moteur->commencer("x", pomodoro());
    b.prendre();
    // A full day passes both the next 04:00 and the 1500 s of work, so a single tick has two
    // things to deliver.
    b.avancer(86400);
    b.moteur->actualiser();
    EXPECT_EQ(b.prendre(), (Evenements{Evenement::nouvelleJournee(), ecoule(1)}));
}

// What has been announced must outlive the engine, since a restart builds a new one from what was
// saved.
TEST(MoteurTick, AnnoncesConserveesAuRedemarrage)
{
    Banc b;
    b.moteur->commencer("x", pomodoro());
    b.moteur->signalerDecrochage("Jeu");
    b.prendre();
    // The planned time passes while the program is stopped: the first tick after the restart announces it.
    b.avancer(1600);
    // Restarting delivers nothing by itself, even with 1600 s gone against limits of 1500 s and
    // 120 s. The announcements wait for the first tick.
    b.redemarrer();
    EXPECT_TRUE(b.prendre().empty());
    b.moteur->actualiser();
    EXPECT_EQ(b.prendre(), (Evenements{ecoule(1), Evenement::decrochageProlonge()}));
    // Made once: a second restart does not repeat them.
    b.redemarrer();
    // This tick stays silent because the marks were saved when the announcements were made. Marks
    // kept in memory alone would bring both events back here.
    b.moteur->actualiser();
    EXPECT_TRUE(b.prendre().empty());
}

// -- Next deadline and the follow loop ----------------------------------------------------------------------

TEST(MoteurEcheance, ProchaineEcheance)
{
    Banc b("2026-12-07T09:00:00.000Z");
    const auto t0 = b.horloge->maintenant();
    EXPECT_EQ(b.moteur->prochaineEcheance(), utc("2026-12-08T04:00:00.000Z")) << "only the next day's start";

    b.moteur->commencer("x", pomodoro());
    EXPECT_EQ(b.moteur->prochaineEcheance(), t0 + 1500);
    // The décrochage starts at 100 s and turns prolonged 120 s of work later, at 220 s, which is
    // ahead of the end of work at 1500 s.
    b.avancer(100);
    b.moteur->signalerDecrochage("Jeu");
    EXPECT_EQ(b.moteur->prochaineEcheance(), t0 + 220) << "the décrochage turns prolonged first";
    // At 300 s the 220 s deadline is past. The tick announces it and so removes it, which leaves
    // the end of work as the nearest one.
    b.avancer(200);
    b.moteur->actualiser();
    EXPECT_EQ(b.moteur->prochaineEcheance(), t0 + 1500);
    // The clock is now at 1600 s, so the short pause started below is due at 1600 + 300 = 1900 s.
    b.avancer(1300);
    b.moteur->actualiser();
    EXPECT_EQ(b.moteur->prochaineEcheance(), utc("2026-12-08T04:00:00.000Z")) << "announced: no deadline";
    b.moteur->commencerPause();
    EXPECT_EQ(b.moteur->prochaineEcheance(), t0 + 1900) << "the pause began at 1600 s";
    // Leaves the pause for a new cycle, then suspends it at once. Work time stands still during a
    // suspension, so no instant can be given for its end and the next day's start is what remains.
    b.moteur->reprendre();
    b.moteur->suspendre();
    EXPECT_EQ(b.moteur->prochaineEcheance(), utc("2026-12-08T04:00:00.000Z")) << "suspended: nothing due";
}

TEST(MoteurSurveillance, DelaiBorne)
{
    // The delay is held between 0.05 s and 15 s. The lower bound keeps an overdue deadline (-100)
    // from making the loop spin, and the upper one limits how late a jump of the clock is noticed.
    for (auto [d, attendu] : std::vector<std::pair<double, double>>{
             {-100, 0.05}, {0, 0.05}, {0.05, 0.05}, {0.06, 0.06}, {14.5, 14.5}, {15, 15}, {3600, 15}}) {
        SCOPED_TRACE(d);
        EXPECT_EQ(Seance::MoteurDeSeance::delaiDeSurveillance(d), attendu);
    }
}

// The scheduler decides when the loop wakes, and the bench's clock what it finds due. Moving one
// without the other is what lets the test imitate a clock that jumps.
TEST(MoteurSurveillance, BoucleSousPlanificateurManuel)
{
    Banc b;
    Fondation::PlanificateurManuel planificateur;
    b.moteur->commencer("x", pomodoro());
    b.prendre();
    const Fondation::Tache tache = b.moteur->surveiller(planificateur);
    EXPECT_EQ(planificateur.prochaineEcheance(), 0) << "the first tick at the next opportunity";
    // Advancing by 0 runs the task that is already due. That first tick then plans the next one.
    planificateur.avancer(0);
    EXPECT_EQ(planificateur.prochaineEcheance(), 15) << "deadline 1500 s away: 15 s";

    // A deadline 0.02 s away: 0.05 s.
    b.avancer(1499.98);
    // The loop wakes at 15 s of its own time and finds the clock at 1499.98 s. The remaining 0.02
    // s is raised to 0.05 s, hence the next wake at 15.05.
    planificateur.avancer(15);
    EXPECT_DOUBLE_EQ(*planificateur.prochaineEcheance(), 15.05);
    EXPECT_TRUE(b.prendre().empty());
    b.avancer(0.02);
    planificateur.avancer(0.05);
    EXPECT_EQ(b.prendre(), (Evenements{ecoule(1)}));

    // A jump of the clock is seen within 15 s of the loop's time.
    b.moteur->commencerPause();
    b.prendre();
    b.avancer(1800);
    // The clock jumped 1800 s, far past the 300 s pause, yet the loop needs no more than its usual
    // 15 s to find out.
    planificateur.avancer(15);
    EXPECT_EQ(b.prendre(), (Evenements{Evenement::pauseEcoulee()}));

    // Cancelled: no more ticks, even with something due.
    tache.annuler();
    // Starts cycle 2, so that the 3600 s that follow do make an end of work due. The silence then
    // proves the cancellation and not a lack of events.
    b.moteur->reprendre();
    b.prendre();
    b.avancer(3600);
    planificateur.avancer(60);
    EXPECT_TRUE(b.prendre().empty());
    EXPECT_EQ(planificateur.nombreEnAttente(), 0u);
}

TEST(MoteurSurveillance, SArreteQuandLeMoteurDisparait)
{
    Banc b;
    Fondation::PlanificateurManuel planificateur;
    b.moteur->surveiller(planificateur);
    // Runs the first tick so that the next one is already waiting when the engine goes. That
    // waiting task has to notice the loss, do nothing and not plan another.
    planificateur.avancer(0);
    b.moteur.reset();
    planificateur.avancer(60); // would touch a destroyed engine otherwise
    EXPECT_EQ(planificateur.nombreEnAttente(), 0u);
}

// -- Subscriptions and the stream ---------------------------------------------------------------------------

TEST(MoteurAbonnements, DeconnexionPendantUneLivraison)
{
    Banc b;
    std::vector<std::string> recus;
    // Declared ahead of the callbacks, which capture them by reference and disconnect through them
    // while an event is being delivered.
    Fondation::Connexion a, c;
    a = b.moteur->abonner([&](const Evenement& e) {
        recus.push_back("a " + e.description());
        c.deconnecter(); // at once: c does not hear even this event
        a.deconnecter();
    });
    c = b.moteur->abonner([&](const Evenement& e) { recus.push_back("c " + e.description()); });
    b.moteur->commencer("x", libre());
    // Starting a session also delivers travailCommence, which a misses because it left during the
    // first event. c was subscribed after a, so its turn had not come when it was disconnected,
    // and it hears nothing.
    EXPECT_EQ(recus,
              (std::vector<std::string>{"a seanceCommencee(intention: \"x\", mode: " + libre().description() + ")"}));
    EXPECT_FALSE(a.estConnectee());
    a.deconnecter(); // a second call does nothing
    EXPECT_EQ(b.moteur->nombreDAbonnes(), 1u) << "only the bench's recorder is left";
}

TEST(MoteurAbonnements, UneConnexionLacheeDesabonneEtAbonnementPendantUneLivraison)
{
    Banc b;
    int lachee = 0;
    int tardif = 0;
    std::optional<Fondation::Connexion> nouveau;
    // The connection has to be kept in a variable. Dropping it would end the subscription at once,
    // as happens to jeton below.
    const Fondation::Connexion gardee = b.moteur->abonner([&](const Evenement&) {
        // The test on nouveau allows one late subscription, otherwise the second event would
        // replace it. The start delivers two events, and a subscriber added during the first must
        // not be reached by that same delivery, so tardif ends at 1 and not 2.
        if (!nouveau) nouveau = b.moteur->abonner([&](const Evenement&) { ++tardif; });
    });
    {
        const Fondation::Connexion jeton = b.moteur->abonner([&](const Evenement&) { ++lachee; });
    }
    b.moteur->commencer("x", libre());
    EXPECT_EQ(lachee, 0) << "a connection that goes takes its subscription with it";
    EXPECT_EQ(tardif, 1) << "subscribed during the first event, hears from the second";

    // Once the engine is gone, a connection does nothing.
    b.moteur.reset();
    // Disconnecting after the engine's destruction must not reach back into it, so a connection
    // may outlive the engine it came from.
    nouveau->deconnecter();
    EXPECT_FALSE(nouveau->estConnectee());
}

TEST(MoteurAbonnements, CommandeReentranteDepuisUnRappel)
{
    Banc b;
    Evenements vus;
    Seance::Etat etatPendantSuspendue;
    auto jeton = b.moteur->abonner([&](const Evenement& e) {
        // Recorded before the nested command below, which delivers its own event through this same
        // callback. Done the other way round, the thought would come ahead of the start of the
        // session.
        vus.push_back(e);
        if (e.est<Evenement::SeanceCommencee>()) b.moteur->noterPensee("dès le début");
        // Read from inside the callback, to prove that the engine changes its state before it
        // tells its subscribers.
        if (e.est<Evenement::Suspendue>()) etatPendantSuspendue = b.moteur->etat();
    });
    b.moteur->commencer("x", libre());
    // Stops the test here if the count is wrong, since the lines below index the vector. Three
    // events are expected: the start, the nested thought, then the start of work.
    ASSERT_EQ(vus.size(), 3u);
    EXPECT_TRUE(vus[0].est<Evenement::SeanceCommencee>());
    EXPECT_TRUE(vus[1].est<Evenement::PenseeNotee>()) << "the nested command delivers at once";
    EXPECT_EQ(vus[2], Evenement::travailCommence(1));
    EXPECT_EQ(lireJson(b.fichierEnCours())["seance"]["pensees"].size(), 1u);
    b.moteur->suspendre();
    EXPECT_EQ(etatPendantSuspendue, Seance::Etat::suspendue(1)) << "a subscriber sees the new state";
}

TEST(MoteurFlux, TamponNonBorneEtFinSurLeFilPrincipal)
{
    Banc b;
    Fondation::PlanificateurManuel planificateur;
    Fondation::Flux<Evenement> flux = b.moteur->evenements(planificateur);
    // The bench's recorder and the stream.
    EXPECT_EQ(b.moteur->nombreDAbonnes(), 2u);
    b.moteur->commencer("x", libre());
    b.moteur->noterPensee("p0");
    // Day changes make events without touching the disk.
    for (int i = 0; i < 1000; ++i) {
        b.avancer(86400);
        b.moteur->actualiser();
    }
    // Two events from the start, one thought and 1000 changes of day make 1003. The free session
    // has no duration, so no end of work is mixed in.
    EXPECT_EQ(flux.enAttente(), 1003u) << "nobody read: everything kept";
    EXPECT_EQ(flux.suivant(), Evenement::seanceCommencee("x", libre()));
    EXPECT_EQ(flux.suivant(), Evenement::travailCommence(1));
    EXPECT_EQ(flux.suivant()->si<Evenement::PenseeNotee>()->pensee.texte, "p0");
    EXPECT_EQ(flux.suivant(), Evenement::nouvelleJournee());

    // Ended from another thread: the subscriber goes at the main thread's next turn.
    std::thread lecteur([&] { flux.terminer(); });
    lecteur.join();
    // Ending the stream from the other thread does not touch the engine's list of subscribers. The
    // removal is left to a turn of the main thread, so the count is still 2.
    EXPECT_EQ(b.moteur->nombreDAbonnes(), 2u);
    // Waits up to one second for the turn posted by the other thread and runs it.
    EXPECT_TRUE(planificateur.attendreTour(1.0));
    EXPECT_EQ(b.moteur->nombreDAbonnes(), 1u);
    b.moteur->noterPensee("après");
    // Four of the 1003 events were read above, which leaves 999. The thought noted after the end
    // is not added.
    EXPECT_EQ(flux.enAttente(), 999u) << "nothing more buffered";
    // Ending the stream keeps what was buffered, and it can still be read.
    EXPECT_EQ(flux.attendre(0).has_value(), true);
}

TEST(MoteurFlux, DetruireLeFluxRetireLAbonneEtAttendreRend)
{
    Banc b;
    Fondation::PlanificateurManuel planificateur;
    {
        Fondation::Flux<Evenement> flux = b.moteur->evenements(planificateur);
        EXPECT_EQ(flux.attendre(0.01), std::nullopt) << "nothing came";
        std::optional<Evenement> lu;
        // The 5 s are an upper limit, since the event delivered below wakes the reader. lu is
        // written by that thread, so it is read after the join.
        std::thread lecteur([&] { lu = flux.attendre(5); });
        b.moteur->commencer("x", libre());
        lecteur.join();
        EXPECT_EQ(lu, Evenement::seanceCommencee("x", libre()));
    }
    // The stream went out of scope above, but its subscriber is removed in a turn of the
    // scheduler. Until those turns run, the engine still counts it.
    planificateur.executerTours();
    EXPECT_EQ(b.moteur->nombreDAbonnes(), 1u);
}

TEST(MoteurFilPrincipal, LivraisonHorsDuFilPrincipalArreteLeProgramme)
{
    // Forked at the statement, so that the folder made here is removed by this process.
    GTEST_FLAG_SET(death_test_style, "fast");
    Banc b;
    // The statement runs in a forked child, whose error output has to match the text. The session
    // is started there from a second thread, and the join keeps the child alive until the delivery
    // stops it.
    EXPECT_DEATH(
        {
            std::thread autre([&] { b.moteur->commencer("x", libre()); });
            autre.join();
        },
        "hors du fil principal");
    EXPECT_EQ(b.moteur->etat(), Seance::Etat::aucuneSeance()) << "only the child started a session";
}

TEST(MoteurFlux, AttendreSansFinOuSansAttente)
{
    Banc b;
    Fondation::PlanificateurManuel planificateur;
    Fondation::Flux<Evenement> flux = b.moteur->evenements(planificateur);

    // Nothing waiting: 0, a negative delay and NaN return at once, with nothing.
    for (const double delai : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(delai);
        EXPECT_EQ(flux.attendre(delai), std::nullopt);
    }

    // An infinite delay (or one too long for the steady clock) waits for the event instead of returning at once.
    for (const double delai : {std::numeric_limits<double>::infinity(), 1e30}) {
        SCOPED_TRACE(delai);
        // Atomic because this thread reads it while the reader may be writing it. lu needs no such
        // care, being read after the join.
        std::atomic<bool> rendu = false;
        std::optional<Evenement> lu;
        std::thread lecteur([&] {
            lu = flux.attendre(delai);
            rendu = true;
        });
        // A wait that returns at once does so well within this; a slow start of the reader only hides the fault.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(rendu) << "returned before any event";
        // A change of day needs no session, so it is a simple way to make exactly one event per
        // round and leave the stream empty for the next delay.
        b.avancer(86400);
        b.moteur->actualiser();
        lecteur.join();
        EXPECT_EQ(lu, Evenement::nouvelleJournee());
    }

    // Ending the stream ends an endless wait too.
    std::optional<Evenement> lu = Evenement::fauxDepart();
    // lu starts with a value in it, so finding it empty at the end proves that the wait really
    // returned and returned nothing.
    std::thread lecteur([&] { lu = flux.attendre(std::numeric_limits<double>::infinity()); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    flux.terminer();
    lecteur.join();
    EXPECT_EQ(lu, std::nullopt);
}
