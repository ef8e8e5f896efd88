// The neighbour services of an application without windows: what the coordinator and the delegate may count on
// before the windows exist.

#include "Fondation/PlanificateurManuel.hpp"
#include "Zidedevovozez/Coeur/CompagnonNul.hpp"
#include "Zidedevovozez/Coeur/PanneauSeanceNul.hpp"
#include "Zidedevovozez/Coeur/RespirationNulle.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <string>

using namespace Zidedevovozez;

namespace {

struct VoisinsNulsTest : testing::Test
{
    Fondation::PlanificateurManuel planificateur;
    CompagnonNul compagnon{planificateur};
    PanneauSeanceNul panneau{planificateur};
    RespirationNulle respiration;
};

struct CasSuite
{
    std::string nom;
    std::function<void(VoisinsNulsTest&, std::function<void()>)> appeler;
    /// When the continuation is due, seconds after the call.
    double delai;
};

const CasSuite casSuites[] = {
    {"quitter", [](VoisinsNulsTest& t, auto puis) { t.compagnon.quitter(std::move(puis)); }, 0},
    {"rentrerPanneaux", [](VoisinsNulsTest& t, auto puis) { t.compagnon.rentrerPanneaux(std::move(puis)); }, 0.05},
    {"rentrerFenetresTitrees",
     [](VoisinsNulsTest& t, auto puis) { t.compagnon.rentrerFenetresTitrees(std::move(puis)); }, 0},
    {"fermer du panneau", [](VoisinsNulsTest& t, auto puis) { t.panneau.fermer(std::move(puis)); }, 0},
};

} // namespace

TEST_F(VoisinsNulsTest, ChaqueSuiteTourneUneFoisSurLePlanificateurJamaisDansLAppel)
{
    for (const CasSuite& cas : casSuites) {
        SCOPED_TRACE(cas.nom);
        int appels = 0;
        cas.appeler(*this, [&] { ++appels; });
        EXPECT_EQ(appels, 0) << "la suite ne tourne pas dans l'appel";
        if (cas.delai > 0) {
            planificateur.avancer(cas.delai - 0.01);
            EXPECT_EQ(appels, 0) << "trop tôt";
            planificateur.avancer(0.02);
        } else {
            planificateur.avancer(0);
        }
        EXPECT_EQ(appels, 1);
        planificateur.avancer(10);
        EXPECT_EQ(appels, 1) << "une seule fois";
    }
}

TEST_F(VoisinsNulsTest, UneSuiteVideNePlanifieRien)
{
    for (const CasSuite& cas : casSuites) {
        SCOPED_TRACE(cas.nom);
        cas.appeler(*this, nullptr);
    }
    compagnon.rentrerPanneaux();
    EXPECT_EQ(planificateur.nombreEnAttente(), 0u);
    planificateur.avancer(1); // and no empty function is called on the way
}

TEST_F(VoisinsNulsTest, RienNEstJamaisMontre)
{
    // No notch: the coordinator then gives the mascot a fresh start at each session.
    EXPECT_EQ(compagnon.largeurEncoche(), 0);
    compagnon.montrer();
    compagnon.cacher(1.5);
    compagnon.actualiser();
    panneau.ouvrir();
    EXPECT_FALSE(panneau.visible());
    respiration.montrer({"org.example.Jeu", "Jeu"}, "Rapport");
    EXPECT_FALSE(respiration.app());
    planificateur.avancer(10);
    EXPECT_EQ(planificateur.nombreEnAttente(), 0u);
}
