// The neighbours the coordinator is built with before the windows exist: the null ones until tied, the real ones
// once tied, the null ones again once untied.

#include "Zidedevovozez/Coeur/support/OrchestreEssai.hpp"
#include "Zidedevovozez/VevedavevuzirAde/CompagnonRelais.hpp"
#include "Zidedevovozez/VevedavevuzirAde/RespirationRelais.hpp"
#include "commun/TempsManuel.hpp"

#include <gtest/gtest.h>

using namespace Zidedevovozez;

// Sends the same calls through a relay before, during and after it is tied to a recording
// neighbour, then reads what the recorder received. The companion case runs on a manual clock, so
// its continuations are counted in `suites` and checked only after the test moves time. Each stage
// depends on the counts left by the one before.
TEST(RelaisTest, LeCompagnonNulAvantLeLienLeVraiPendantLeNulApres)
{
    Essai::TempsManuel temps;
    Essai::CompagnonEnregistreur vrai(temps.planificateur);
    vrai.largeur = 185;
    CompagnonRelais relais(temps.planificateur);

    int suites = 0;
    relais.montrer();
    relais.quitter([&] { ++suites; });
    EXPECT_EQ(relais.largeurEncoche(), 0);
    EXPECT_EQ(suites, 0) << "a continuation never runs inside the call";
    temps.avancer(0);
    EXPECT_EQ(suites, 1) << "the null companion runs it at the next turn";

    relais.relier(&vrai);
    relais.montrer();
    relais.cacher(1.5);
    relais.rentrerPanneaux([&] { ++suites; });
    relais.rentrerFenetresTitrees([&] { ++suites; });
    relais.actualiser();
    EXPECT_EQ(relais.largeurEncoche(), 185);
    // The whole list is compared, so the `montrer` and `quitter` made before the tie must not be
    // replayed to the companion tied later.
    EXPECT_EQ(vrai.appels, (std::vector<std::string>{"montrer", "cacher(1.5)", "rentrerPanneaux(puis)",
                                                     "rentrerFenetresTitrees", "actualiser"}));
    // One continuation from `quitter` before the tie plus the two given to the `rentrer` calls
    // make 3.
    temps.avancer(1);
    EXPECT_EQ(suites, 3);

    relais.relier(nullptr);
    relais.montrer();
    EXPECT_EQ(vrai.nombre("montrer"), 1);
}

TEST(RelaisTest, LaCarteNulleAvantLeLienLaVraiePendant)
{
    Essai::RespirationEnregistreuse vraie;
    RespirationRelais relais;
    const Signaux::FicheApp app{"org.jeu", "Jeu"};
    relais.montrer(app, "Écrire");
    // With no card tied, `montrer` leaves nothing behind: `app()` stays empty.
    EXPECT_FALSE(relais.app());
    relais.relier(&vraie);
    relais.montrer(app, "Écrire");
    EXPECT_EQ(relais.app(), app);
    relais.fermer();
    EXPECT_EQ(vraie.fermetures, 1);
    EXPECT_EQ(vraie.montrees.size(), 1u);
}
