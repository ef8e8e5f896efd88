#include "Fondation/FichierAtomique.hpp"

#include "commun/DossierTemporaire.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

using Essai::DossierTemporaire;

std::string contenuDe(const fs::path& p)
{
    std::string s;
    EXPECT_FALSE(Fondation::lireFichier(p, s));
    return s;
}

} // namespace

TEST(FichierAtomique, RemplaceLeFichierSansLaisserDeTemporaire)
{
    DossierTemporaire dossier;
    fs::path cible = dossier.chemin() / "jour.json";
    ASSERT_FALSE(Fondation::ecrireFichierAtomique(cible, "premier"));
    ASSERT_FALSE(Fondation::ecrireFichierAtomique(cible, "second, plus long"));
    EXPECT_EQ(contenuDe(cible), "second, plus long");
    EXPECT_EQ(std::distance(fs::directory_iterator(dossier.chemin()), fs::directory_iterator{}), 1);
}

TEST(FichierAtomique, UnEchecLaisseLAncienFichierIntact)
{
    DossierTemporaire dossier;
    // A regular file where the folder should be: the write fails whatever the user's rights (tests run as root).
    fs::path bouchon = dossier.chemin() / "journees";
    std::ofstream(bouchon) << "pas un dossier";
    auto erreur = Fondation::ecrireFichierAtomique(bouchon / "2026-12-06.json", "{}");
    ASSERT_TRUE(erreur);
    EXPECT_EQ(Fondation::descriptionErreur(erreur), "Un élément du chemin n'est pas un dossier");
    EXPECT_EQ(contenuDe(bouchon), "pas un dossier");

    // A folder in the way of the target: rename fails, the temporary file is removed.
    fs::create_directory(dossier.chemin() / "cible");
    fs::create_directory(dossier.chemin() / "cible" / "occupe");
    EXPECT_TRUE(Fondation::ecrireFichierAtomique(dossier.chemin() / "cible", "x"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dossier.chemin()), fs::directory_iterator{}), 2);
}

TEST(FichierAtomique, LireUnFichierAbsentEstUneErreurDecrite)
{
    std::string contenu;
    auto erreur = Fondation::lireFichier("/nexiste/pas", contenu);
    ASSERT_TRUE(erreur);
    EXPECT_EQ(Fondation::descriptionErreur(erreur), "Aucun fichier ou dossier de ce nom");
}
