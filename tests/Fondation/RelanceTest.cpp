/*
 * Checks the growing wait between calls to a failing service. A failure starts a wait on the
 * scheduler and doubles the next delay up to a cap; when the wait ends, the callback tells the
 * caller it may try again. A success or raviver ends the wait and returns to the first delay. Time
 * moves only through avancer, so minutes of waiting are tested at once and with exact instants.
 */
#include "Fondation/Relance.hpp"

#include "Fondation/PlanificateurManuel.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using Fondation::PlanificateurManuel;
using Fondation::Relance;

TEST(Relance, UnServiceQuiRefuseToujoursEstRappeleDeMoinsEnMoinsSouventJusquAuPlafond)
{
    PlanificateurManuel p;
    std::vector<double> appels;
    // Declared before the lambda, which uses it by reference, and filled after it, because the
    // constructor needs the lambda.
    std::unique_ptr<Relance> relance;
    // A caller that calls again when the wait ends, and whose every call fails at once.
    const auto appeler = [&] {
        appels.push_back(p.maintenant());
        relance->echec();
    };
    relance = std::make_unique<Relance>(p, appeler);
    appeler();
    p.avancer(1000);
    // The gaps are 5, 10, 20, 40, 80 and 160, then 300 where doubling would give 320. The call
    // after 915 would come at 1215, past the 1000 seconds advanced.
    EXPECT_EQ(appels, (std::vector<double>{0, 5, 15, 35, 75, 155, 315, 615, 915}));
    EXPECT_EQ(relance->echecsDeSuite(), 9);
    EXPECT_EQ(relance->prochainDelai(), Relance::delaiMaximalParDefaut);
}

TEST(Relance, UnSuccesOuUneRaisonNouvelleRepartDuPremierDelai)
{
    PlanificateurManuel p;
    int relances = 0;
    Relance relance(p, [&] { ++relances; });

    enum class Quoi
    {
        echec,
        succes,
        raviver,
        avancer,
    };
    // The last three columns are the state expected after the step. prochainDelai is the wait the
    // next failure would start, so it already reads 10 while the first wait of 5 is running.
    const struct
    {
        const char* etape;
        Quoi quoi;
        double secondes;
        bool permise;
        double prochainDelai;
        int relances;
    } etapes[] = {
        {"a first failure waits 5 s", Quoi::echec, 0, false, 10, 0},
        {"not a moment sooner", Quoi::avancer, 4.9, false, 10, 0},
        {"then the caller is told", Quoi::avancer, 0.1, true, 10, 1},
        {"a second failure in a row waits 10 s", Quoi::echec, 0, false, 20, 1},
        {"a late failure during the wait changes nothing", Quoi::echec, 0, false, 20, 1},
        {"the service got a new owner: permitted at once", Quoi::raviver, 0, true, 5, 1},
        {"the wait it ended never tells", Quoi::avancer, 60, true, 5, 1},
        {"a failure after it waits 5 s again", Quoi::echec, 0, false, 10, 1},
        {"a success ends the wait too", Quoi::succes, 0, true, 5, 1},
        {"and tells nothing later", Quoi::avancer, 60, true, 5, 1},
        {"the next failure starts from the first delay", Quoi::echec, 0, false, 10, 1},
        {"its wait ends after 5 s", Quoi::avancer, 5, true, 10, 2},
    };
    for (const auto& e : etapes) {
        SCOPED_TRACE(e.etape);
        switch (e.quoi) {
        case Quoi::echec:
            relance.echec();
            break;
        case Quoi::succes:
            relance.succes();
            break;
        case Quoi::raviver:
            relance.raviver();
            break;
        case Quoi::avancer:
            p.avancer(e.secondes);
            break;
        }
        EXPECT_EQ(relance.permise(), e.permise);
        EXPECT_EQ(relance.prochainDelai(), e.prochainDelai);
        EXPECT_EQ(relances, e.relances);
    }
}

TEST(Relance, LePlafondEstTenuQuelsQueSoientLesDelaisDonnes)
{
    PlanificateurManuel p;
    // A cap below the first delay: every wait is the first one.
    Relance courte(p, {}, 2, 1);
    // Doubling from 1 gives 2, then 4 cut to 3, hence the 2, 3, 3, 3 expected below.
    Relance longue(p, {}, 1, 3);
    std::vector<double> delais;
    for (int i = 0; i < 4; ++i) {
        courte.echec();
        longue.echec();
        delais.push_back(longue.prochainDelai());
        EXPECT_EQ(courte.prochainDelai(), 2);
        // Longer than either wait, so the next failure starts a new one; during a wait it would
        // change nothing.
        p.avancer(10);
        EXPECT_TRUE(courte.permise());
        EXPECT_TRUE(longue.permise());
    }
    EXPECT_EQ(delais, (std::vector<double>{2, 3, 3, 3}));
}

TEST(Relance, DetruiteEnPleineAttenteElleNeRelancePlus)
{
    PlanificateurManuel p;
    int relances = 0;
    auto relance = std::make_unique<Relance>(p, [&] { ++relances; });
    relance->echec();
    EXPECT_EQ(p.nombreEnAttente(), 1u);
    // The scheduler outlives the object, so the work still queued for 5 s must not reach the
    // callback.
    relance.reset();
    p.avancer(10);
    EXPECT_EQ(relances, 0);
}
