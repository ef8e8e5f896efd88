/*
 * Runs delayed, repeated and posted tasks on a real Qt event loop and checks their order, their
 * timing, their thread and what cancelling or destroying the scheduler does to them. The fixture's
 * tests share one application object and turn the loop by hand through tournerJusqua(), so a task
 * can only run inside those calls and counters can be read without a lock in between. The grid
 * test needs neither loop nor application, since it calls a static function on plain numbers.
 */
#include "Plateforme/PlanificateurQt.hpp"

#include "Fondation/HorlogeSysteme.hpp"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <cmath>
#include <gtest/gtest.h>
#include <thread>

using Plateforme::PlanificateurQt;

namespace {

class PlanificateurQtTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Another suite in the same program may already have made the application, and Qt allows
        // only one at a time.
        if (QCoreApplication::instance()) return;
        // QCoreApplication keeps a reference to argc and the argv pointer, so these must live as
        // long as it does; hence the statics.
        static int argc = 1;
        static char nom[] = "essai";
        static char* argv[] = {nom, nullptr};
        static QCoreApplication application(argc, argv);
    }

    /// Runs the event loop until `condition` holds, at most two seconds.
    static bool tournerJusqua(const std::function<bool()>& condition)
    {
        QElapsedTimer chrono;
        chrono.start();
        while (!condition()) {
            // Checked after the condition, so a condition that already holds succeeds without
            // turning the loop, and a stuck one fails the caller's ASSERT instead of hanging.
            if (chrono.elapsed() > 2000) return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
            QCoreApplication::processEvents();
        }
        return true;
    }
};

TEST_F(PlanificateurQtTest, LesDelaisSeSuiventDansLOrdreDeLeurEcheanceEtNArriventPasEnAvance)
{
    PlanificateurQt planificateur;
    std::vector<int> ordre;
    std::vector<double> retards;
    const Fondation::HorlogeSysteme horloge;
    const double depart = horloge.monotone();
    // Asked out of order on purpose. The delay of -5 counts as 0, which ties it with number 1;
    // number 1 was asked first, so the expected order is 1, 0, 2, 3.
    for (const auto& [delai, numero] : {std::pair{0.06, 3}, {0.0, 1}, {0.03, 2}, {-5.0, 0}}) {
        // The delay and number are copied because the loop's variables are gone by the time the
        // task runs.
        planificateur.apres(delai, [&, delai = delai, numero = numero] {
            ordre.push_back(numero);
            // Lateness against the start read before the first request: the 0.03 task running at
            // 0.031 gives 0.001, and a negative value would mean it ran early.
            retards.push_back(horloge.monotone() - depart - std::max(delai, 0.0));
        });
    }
    ASSERT_TRUE(tournerJusqua([&] { return ordre.size() == 4; }));
    EXPECT_EQ(ordre, (std::vector<int>{1, 0, 2, 3}));
    for (double retard : retards)
        EXPECT_GE(retard, 0.0);
}

TEST_F(PlanificateurQtTest, UneTacheAnnuleeNeTournePasEtLaRepetitionSArreteQuandOnLAnnule)
{
    PlanificateurQt planificateur;
    bool annuleeATourne = false;
    planificateur.apres(0.01, [&] { annuleeATourne = true; }).annuler();
    int tours = 0;
    Fondation::Tache repetition;
    // Declared before the call so that the task can name its own handle; it is assigned before the
    // loop turns, hence before the first run.
    repetition = planificateur.repeter(0.005, [&] {
        if (++tours == 3) repetition.annuler();
    });
    ASSERT_TRUE(tournerJusqua([&] { return tours >= 3; }));
    // Several more periods, counted from now: a loaded machine may have held the loop up for as long.
    bool fin = false;
    // Ten periods of 0.005 s, enough for a repetition that ignored its cancelling to show up as a
    // fourth turn.
    planificateur.apres(0.05, [&] { fin = true; });
    ASSERT_TRUE(tournerJusqua([&] { return fin; }));
    EXPECT_FALSE(annuleeATourne);
    EXPECT_EQ(tours, 3);
}

TEST_F(PlanificateurQtTest, UneRepetitionAnnuleeDuDehorsNeTournePlus)
{
    PlanificateurQt planificateur;
    int tours = 0;
    const Fondation::Tache repetition = planificateur.repeter(0.005, [&] { ++tours; });
    ASSERT_TRUE(tournerJusqua([&] { return tours >= 2; }));
    repetition.annuler();
    // Nothing turns the loop between the cancelling and this reading, so any later difference is a
    // turn made after cancelling.
    const int vus = tours;
    bool fin = false;
    planificateur.apres(0.05, [&] { fin = true; });
    ASSERT_TRUE(tournerJusqua([&] { return fin; }));
    EXPECT_EQ(tours, vus);
}

TEST(PlanificateurQtGrille, LePremierTourTombeSurLaGrilleDeSonIntervalle)
{
    struct Cas
    {
        double maintenant, intervalle, attendu;
    };
    const Cas cas[] = {
        {0, 0.5, 0.5},     // at the origin: one interval
        {0.3, 0.5, 0.7},   // the grid point 1.0, nearest 0.8
        {0.2, 0.5, 0.3},   // the grid point 0.5, nearest 0.7: half an interval at least
        {0.25, 0.5, 0.25}, // half-way between two points: the earlier, half an interval away
        {10.7, 1.0, 1.3},  // 12.0 nearest 11.7
        {10.2, 1.0, 0.8},  // 11.0 nearest 11.2
        {3.0, 1.0, 1.0},   // on the grid: one interval
        {0.123, 0.0, 0.0}, // no interval: at once
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.maintenant << " s, toutes les " << c.intervalle << " s");
        const double premier = PlanificateurQt::premierTour(c.maintenant, c.intervalle);
        EXPECT_NEAR(premier, c.attendu, 1e-9);
        // The zero interval has no grid, and the division below would be by zero.
        if (c.intervalle > 0) {
            // On the grid, whatever the start: repetitions of 0.5 and 1 s turn together.
            const double point = c.maintenant + premier;
            EXPECT_NEAR(point / c.intervalle, std::round(point / c.intervalle), 1e-9);
        }
    }
}

TEST_F(PlanificateurQtTest, LeTravailEnAttenteMeurtAvecLePlanificateur)
{
    bool aTourne = false;
    {
        PlanificateurQt planificateur;
        planificateur.apres(0.0, [&] { aTourne = true; });
        planificateur.prochainTour([&] { aTourne = true; });
        planificateur.repeter(0.001, [&] { aTourne = true; });
    }
    PlanificateurQt temoin;
    bool temoinATourne = false;
    // Due later than the 0 and 0.001 s of the destroyed scheduler's work, so anything that had
    // survived would have run before the witness.
    temoin.apres(0.02, [&] { temoinATourne = true; });
    ASSERT_TRUE(tournerJusqua([&] { return temoinATourne; }));
    EXPECT_FALSE(aTourne);
}

TEST_F(PlanificateurQtTest, ProchainTourDepuisUnAutreFilTourneSurLeFilPrincipal)
{
    PlanificateurQt planificateur;
    const auto principal = std::this_thread::get_id();
    std::vector<std::thread::id> fils;
    std::vector<std::thread> autres;
    for (int i = 0; i < 4; ++i)
        autres.emplace_back([&] {
            for (int j = 0; j < 25; ++j)
                planificateur.prochainTour([&] { fils.push_back(std::this_thread::get_id()); });
        });
    for (auto& fil : autres)
        fil.join();
    // Four threads post 25 tasks each; all are joined first, so the 100 are already queued when
    // the loop turns.
    ASSERT_TRUE(tournerJusqua([&] { return fils.size() == 100; }));
    for (const auto& fil : fils)
        EXPECT_EQ(fil, principal);
}

} // namespace
