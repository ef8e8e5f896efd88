#include "Fondation/Chemins.hpp"

#include "commun/DossierTemporaire.hpp"
#include "commun/VariableTemporaire.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace fs = std::filesystem;

using Essai::VariableTemporaire;

TEST(Chemins, XdgAbsoluSinonDossierPersonnel)
{
    VariableTemporaire home("HOME", "/maison/moi");
    {
        VariableTemporaire donnees("XDG_DATA_HOME", "/var/donnees");
        VariableTemporaire config("XDG_CONFIG_HOME", "/var/config");
        EXPECT_EQ(Fondation::dossierDonnees(), fs::path("/var/donnees/Zidedevovozez"));
        EXPECT_EQ(Fondation::dossierConfiguration(), fs::path("/var/config/Zidedevovozez"));
    }
    {
        // A relative value is ignored.
        VariableTemporaire donnees("XDG_DATA_HOME", "relatif");
        VariableTemporaire config("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ(Fondation::dossierDonnees(), fs::path("/maison/moi/.local/share/Zidedevovozez"));
        EXPECT_EQ(Fondation::dossierConfiguration(), fs::path("/maison/moi/.config/Zidedevovozez"));
    }
}

TEST(Chemins, RessourcesNommeesParLEnvironnementSinonCellesDeLaConstruction)
{
    Essai::DossierTemporaire dossier;
    {
        VariableTemporaire nomme("ZIDEDEVOVOZEZ_RESSOURCES", dossier.chemin().c_str());
        EXPECT_EQ(Fondation::dossierRessources(), dossier.chemin());
    }
    {
        VariableTemporaire nomme("ZIDEDEVOVOZEZ_RESSOURCES", (dossier.chemin() / "absent").c_str());
        EXPECT_TRUE(Fondation::dossierRessources().empty());
    }
    // The test programs do not sit beside a resources folder: the build tree's is found.
    VariableTemporaire vide("ZIDEDEVOVOZEZ_RESSOURCES", "");
    EXPECT_EQ(Fondation::dossierRessources(), fs::path(ZDZ_BINARY_DIR) / "resources");
    EXPECT_FALSE(Fondation::dossierExecutable().empty());
}

TEST(Chemins, TemporaireNommeParTmpdirSinonCeluiDuSysteme)
{
    Essai::DossierTemporaire dossier;
    {
        VariableTemporaire tmp("TMPDIR", dossier.chemin().string().c_str());
        EXPECT_EQ(Fondation::dossierTemporaire(), dossier.chemin());
    }
    {
        // A folder that does not exist makes the standard call throw: the system's folder then.
        VariableTemporaire tmp("TMPDIR", (dossier.chemin() / "absent").string().c_str());
        EXPECT_EQ(Fondation::dossierTemporaire(), fs::path("/tmp"));
    }
}
