// The application's one coordinator and its real parts, away from the real desktop: no X server, buses and sound
// server that answer nowhere, the user's folders in temporary ones.

#include "Fondation/HorlogeSysteme.hpp"
#include "Fondation/PlanificateurManuel.hpp"
#include "Zidedevovozez/Coeur/Orchestre.hpp"
#include "Zidedevovozez/Coeur/Verification.hpp"
#include "commun/DossiersPersonnelsTemporaires.hpp"
#include "commun/VariableTemporaire.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

using namespace Zidedevovozez;
namespace fs = std::filesystem;

namespace {

struct OrchestrePartageTest : testing::Test
{
    Essai::DossiersPersonnelsTemporaires maison;
    Essai::VariableTemporaire affichage{"DISPLAY", nullptr};
    Essai::VariableTemporaire busSession{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nulle-part/bus"};
    Essai::VariableTemporaire busSysteme{"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nulle-part/bus"};
    Essai::VariableTemporaire son{"PULSE_SERVER", "unix:/nulle-part/son"};

    void TearDown() override
    {
        dossierEssai.reset();
        horlogeEssai.reset();
    }
};

} // namespace

TEST_F(OrchestrePartageTest, PartiesReellesSansEtAvecLesValeursDEssai)
{
    Fondation::PlanificateurManuel planificateur;
    Orchestre::Parties parties = Orchestre::partiesReelles(planificateur);
    EXPECT_EQ(parties.dossierJournal, maison.dossiers().donnees / "Zidedevovozez");
    EXPECT_TRUE(std::dynamic_pointer_cast<Fondation::HorlogeSysteme>(parties.horloge));
    EXPECT_TRUE(std::dynamic_pointer_cast<Fondation::HorlogeSysteme>(parties.horlogeSysteme));
    EXPECT_EQ(parties.sources.size(), 5u) << "the desktop's default sources";
    // The rest is left to the coordinator's own defaults: the SDL mixer, the shortcuts helper, no windows.
    EXPECT_FALSE(parties.fabriqueMelangeur);
    EXPECT_FALSE(parties.lancerRaccourci);
    EXPECT_FALSE(parties.compagnon);
    EXPECT_FALSE(parties.respiration);

    // The end-of-session scenario's folder and clock; the observer keeps the system's uptime.
    dossierEssai = maison.dossiers().maison / "concentration-fin-essai";
    horlogeEssai = std::make_shared<Fondation::HorlogeReglable>(Fondation::Instant::depuisUnix(1796634000));
    parties = Orchestre::partiesReelles(planificateur);
    EXPECT_EQ(parties.dossierJournal, *dossierEssai);
    EXPECT_EQ(parties.horloge, horlogeEssai);
    EXPECT_TRUE(std::dynamic_pointer_cast<Fondation::HorlogeSysteme>(parties.horlogeSysteme));
}

TEST_F(OrchestrePartageTest, UnSeulCoordinateurSurLesValeursDEssai)
{
    // Lives as long as the shared coordinator, that is as long as the program.
    static Fondation::PlanificateurManuel planificateur;
    dossierEssai = maison.dossiers().maison / "concentration-fin-essai";
    horlogeEssai = std::make_shared<Fondation::HorlogeReglable>(Fondation::Instant::depuisUnix(1796634000));

    Orchestre& orchestre = Orchestre::partage(planificateur);
    EXPECT_EQ(&Orchestre::partage(planificateur), &orchestre);
    EXPECT_EQ(orchestre.seance().horloge(), horlogeEssai);
    EXPECT_EQ(&orchestre.prefs(), &Preferences::partage(planificateur));
    EXPECT_EQ(orchestre.prefs().chemin(), maison.dossiers().configuration / "Zidedevovozez" / "preferences.json");

    orchestre.lancer("Essai de l'app");
    EXPECT_EQ(orchestre.seance().seance()->debut, horlogeEssai->maintenant());
    EXPECT_TRUE(fs::exists(*dossierEssai / "seance-en-cours.json"));
    EXPECT_FALSE(fs::exists(maison.dossiers().donnees / "Zidedevovozez"));
}
