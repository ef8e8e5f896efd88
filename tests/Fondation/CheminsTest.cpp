#include "Fondation/Chemins.hpp"

#include "commun/DossierTemporaire.hpp"
#include "commun/DossiersPersonnelsTemporaires.hpp"
#include "commun/VariableTemporaire.hpp"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace fs = std::filesystem;

using Essai::VariableTemporaire;

TEST(Chemins, XdgAbsoluSinonDossierPersonnel)
{
    {
        Essai::DossiersPersonnelsTemporaires d({.maison = "/maison/moi",
                                                .configuration = "/var/config",
                                                .donnees = "/var/donnees",
                                                .cache = "/var/cache"});
        EXPECT_EQ(Fondation::dossierDonnees(), fs::path("/var/donnees/Zidedevovozez"));
        EXPECT_EQ(Fondation::dossierConfiguration(), fs::path("/var/config/Zidedevovozez"));
        EXPECT_EQ(Fondation::dossierCache(), fs::path("/var/cache/Zidedevovozez"));
    }
    {
        // A relative value is ignored, as an absent one.
        Essai::DossiersPersonnelsTemporaires d({.maison = "/maison/moi", .donnees = "relatif", .cache = "cache"});
        EXPECT_EQ(Fondation::dossierDonnees(), fs::path("/maison/moi/.local/share/Zidedevovozez"));
        EXPECT_EQ(Fondation::dossierConfiguration(), fs::path("/maison/moi/.config/Zidedevovozez"));
        EXPECT_EQ(Fondation::dossierCache(), fs::path("/maison/moi/.cache/Zidedevovozez"));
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

TEST(Chemins, RessourcesTrouveesDepuisLExecutableSeul)
{
    // One tree holds an installed prefix, a build tree with a nested build folder, and a source tree whose
    // resources folder carries no mark of a build.
    Essai::DossierTemporaire racine;
    const fs::path r = racine.chemin();
    for (const char* dossier :
         {"prefixe/bin", "prefixe/share/zidedevovozez/resources", "casse/bin", "casse/share/zidedevovozez",
          "build/Zidedevovozez", "build/tests/Zidedevovozez/Carnet/Qt", "build/sanitiseurs/adresse/tests/Sons",
          "sources/resources", "sources/bin"})
        fs::create_directories(r / dossier);
    for (const char* marque :
         {"build/resources/.ressources-copiees", "build/sanitiseurs/adresse/resources/.ressources-copiees"}) {
        fs::create_directories((r / marque).parent_path());
        std::ofstream(r / marque).put('\n');
    }
    struct Cas
    {
        const char* executable;
        std::optional<std::string> ressources;
    };
    const Cas cas[] = {
        {"prefixe/bin", "prefixe/share/zidedevovozez/resources"},
        {"build/Zidedevovozez", "build/resources"},
        {"build/tests/Zidedevovozez/Carnet/Qt", "build/resources"},
        {"build/sanitiseurs/adresse/tests/Sons", "build/sanitiseurs/adresse/resources"},
        // An installed copy without its resources borrows nothing, not even from a build tree beside it.
        {"casse/bin", std::nullopt},
        // A resources folder is the build's only once the build has marked it complete.
        {"sources/bin", std::nullopt},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.executable);
        EXPECT_EQ(Fondation::ressourcesDeLExecutable(r / c.executable), c.ressources ? r / *c.ressources : fs::path());
    }
    EXPECT_TRUE(Fondation::ressourcesDeLExecutable({}).empty());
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
