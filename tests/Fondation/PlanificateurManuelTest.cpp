#include "Fondation/PlanificateurManuel.hpp"

#include "commun/TempsManuel.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using Fondation::PlanificateurManuel;

TEST(PlanificateurManuel, ExecuteChaqueTravailASonHeureEtDansLOrdre)
{
    PlanificateurManuel p;
    std::vector<std::pair<std::string, double>> journal;
    auto noter = [&](std::string quoi) { return [&, quoi] { journal.emplace_back(quoi, p.maintenant()); }; };
    p.apres(2, noter("b"));
    p.apres(1, noter("a"));
    p.apres(2, noter("b2"));
    auto annulee = p.apres(1.5, noter("annulee"));
    annulee.annuler();
    p.apres(5, noter("plus tard"));
    p.apres(1, [&] {
        journal.emplace_back("a2", p.maintenant());
        p.apres(0.5, noter("imbrique")); // due within the advance: runs in it
        p.prochainTour(noter("tour"));   // right after the work that posted it
    });
    p.avancer(3);
    EXPECT_EQ(journal, (std::vector<std::pair<std::string, double>>{
                           {"a", 1}, {"a2", 1}, {"tour", 1}, {"imbrique", 1.5}, {"b", 2}, {"b2", 2}}));
    EXPECT_EQ(p.maintenant(), 3);
    EXPECT_EQ(p.nombreEnAttente(), 1u);
    EXPECT_EQ(p.prochaineEcheance(), 5);
}

TEST(PlanificateurManuel, UnMinuteurRepeteJusquASonAnnulation)
{
    PlanificateurManuel p;
    std::vector<double> instants;
    Fondation::Tache minuteur;
    minuteur = p.repeter(1.0, [&] {
        instants.push_back(p.maintenant());
        if (instants.size() == 3) minuteur.annuler();
    });
    p.avancer(10);
    EXPECT_EQ(instants, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(p.nombreEnAttente(), 0u);
}

TEST(PlanificateurManuel, UnTourPosteDUnAutreFilSExecuteSurLeFilPrincipal)
{
    PlanificateurManuel p;
    std::thread::id filDuTour;
    std::thread fond([&] { p.prochainTour([&] { filDuTour = std::this_thread::get_id(); }); });
    EXPECT_TRUE(p.attendreTour(5));
    fond.join();
    EXPECT_EQ(filDuTour, std::this_thread::get_id());
    EXPECT_FALSE(p.attendreTour(0.01));
}

TEST(PlanificateurManuel, ChaqueTravailLitLHorlogeASonEcheance)
{
    // The one time of a test: the scheduler moves the clock's date and monotonic reading along with it.
    Essai::TempsManuel temps(Fondation::Instant::depuisUnix(1000), 50);
    std::vector<std::pair<double, double>> lectures;
    auto lire = [&] { lectures.emplace_back(temps.maintenant().secondes, temps.monotone()); };
    temps.planificateur.apres(2, lire);
    temps.planificateur.apres(0.5, [&] {
        lire();
        temps.planificateur.apres(1, lire); // due at 1.5, within the advance
    });
    temps.avancer(3);
    EXPECT_EQ(lectures, (std::vector<std::pair<double, double>>{{1000.5, 50.5}, {1001.5, 51.5}, {1002, 52}}));
    EXPECT_EQ(temps.maintenant(), Fondation::Instant::depuisUnix(1003));
    EXPECT_EQ(temps.monotone(), 53);

    // A date change of the clock alone leaves the scheduler's time and the monotonic clock where they are.
    temps.horloge->regler(Fondation::Instant::depuisUnix(0));
    temps.avancer(1);
    EXPECT_EQ(temps.maintenant(), Fondation::Instant::depuisUnix(1));
    EXPECT_EQ(temps.monotone(), 54);
    EXPECT_EQ(temps.planificateur.maintenant(), 4);
}

TEST(PlanificateurManuel, OnPeutLeDetruireDesQueLeTourDUnAutreFilEstArrive)
{
    // The posting thread may not touch the scheduler once its turn can be seen (ThreadSanitizer checks it).
    for (int i = 0; i < 100; ++i) {
        auto p = std::make_unique<PlanificateurManuel>();
        bool tourPasse = false;
        std::thread fond([&, q = p.get()] { q->prochainTour([&] { tourPasse = true; }); });
        ASSERT_TRUE(p->attendreTour(5));
        p.reset();
        fond.join();
        EXPECT_TRUE(tourPasse);
    }
}

TEST(PlanificateurManuel, UnFilQuiLeSurvitNeLeToucheQuAPortDeSonTemoin)
{
    // A background thread posts through the scheduler's witness: before the end its turn arrives, after the end
    // nothing is touched (the pointer is left dangling on purpose: the witness alone must keep it from use).
    auto p = std::make_unique<PlanificateurManuel>();
    const Fondation::Vie::Temoin temoin = p->temoin();
    PlanificateurManuel* const brut = p.get();
    bool avant = false;
    std::thread([&] { EXPECT_TRUE(temoin.pendant([&] { brut->prochainTour([&] { avant = true; }); })); }).join();
    p->executerTours();
    EXPECT_TRUE(avant);

    p.reset();
    bool apres = false;
    std::thread([&] { EXPECT_FALSE(temoin.pendant([&] { brut->prochainTour([&] { apres = true; }); })); }).join();
    EXPECT_FALSE(apres);
}
