#include "Fondation/FichierAtomique.hpp"

#include "commun/DossierTemporaire.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

TEST(FichierAtomique, OnNeLitQueDesFichiersOrdinairesEtJusquALaTailleDonnee)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    DossierTemporaire dossier;
    const fs::path tube = dossier.chemin() / "tube";
    ASSERT_EQ(::mkfifo(tube.c_str(), 0600), 0);
    const fs::path zero = dossier.chemin() / "zero";
    fs::create_symlink("/dev/zero", zero);
    const fs::path gros = dossier.chemin() / "gros";
    std::ofstream(gros) << std::string(1001, 'x');
    const fs::path juste = dossier.chemin() / "juste";
    std::ofstream(juste) << std::string(1000, 'y');

    // A named pipe would make the read wait for a writer for ever, a device read without end: each is read in
    // a child that is stopped after ten seconds.
    const auto verdict = [](const fs::path& chemin, std::size_t taille) {
        ::alarm(10);
        std::string contenu;
        const std::error_code e = Fondation::lireFichier(chemin, contenu, taille);
        std::fprintf(stderr, "%s\n", e ? Fondation::descriptionErreur(e).c_str() : "lu");
        std::exit(0);
    };
    EXPECT_EXIT(verdict(tube, 1000), ::testing::ExitedWithCode(0), "Ce n'est pas un fichier ordinaire");
    EXPECT_EXIT(verdict(zero, 1000), ::testing::ExitedWithCode(0), "Ce n'est pas un fichier ordinaire");
    EXPECT_EXIT(verdict(gros, 1000), ::testing::ExitedWithCode(0), "Fichier trop volumineux");
    if (HasFailure()) return;

    std::string contenu = "ancien";
    EXPECT_EQ(Fondation::lireFichier(tube, contenu, 1000), Fondation::erreurPasUnFichierOrdinaire());
    EXPECT_EQ(Fondation::lireFichier(gros, contenu, 1000), std::make_error_code(std::errc::file_too_large));
    EXPECT_FALSE(Fondation::lireFichier(juste, contenu, 1000));
    EXPECT_EQ(contenu, std::string(1000, 'y'));
    EXPECT_EQ(Fondation::descriptionErreur(std::make_error_code(std::errc::is_a_directory)),
              "Le chemin désigne un dossier");
    EXPECT_EQ(Fondation::lireFichier(dossier.chemin(), contenu), std::make_error_code(std::errc::is_a_directory));
}
