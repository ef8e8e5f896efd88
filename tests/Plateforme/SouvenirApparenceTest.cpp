/*
 * Writes an appearance memory to a JSON file and reads it back, then feeds the reader damaged
 * files. The result has two levels of absence: lire gives nullopt when the file as a whole is
 * unusable, while a usable file may still leave either field empty.
 */
#include "Plateforme/SouvenirApparence.hpp"

#include "commun/DossierTemporaire.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace fs = std::filesystem;
using Plateforme::SouvenirApparence;

namespace {

void ecrireTexte(const fs::path& chemin, const std::string& texte)
{
    // The temporary stream closes at the end of this statement, so the text is on file before the
    // caller reads it; earlier contents are replaced.
    std::ofstream(chemin, std::ios::binary) << texte;
}

TEST(SouvenirApparenceTest, CeQuiEstEcritSeRelitTelQuel)
{
    Essai::DossierTemporaire dossier;
    const fs::path fichier = dossier / "cache" / "Zidedevovozez" / "apparence.json";
    // All four go to the same file, so each write must replace the last: after {false, true}, the
    // third must read back with no first value.
    for (const SouvenirApparence souvenir : {SouvenirApparence{true, false}, SouvenirApparence{false, true},
                                             SouvenirApparence{std::nullopt, true}, SouvenirApparence{}}) {
        ASSERT_TRUE(souvenir.ecrire(fichier));
        EXPECT_EQ(SouvenirApparence::lire(fichier), souvenir);
    }
    // The cache folder is made for the user alone, the file is the user's alone.
    EXPECT_EQ(fs::status(fichier.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(fichier).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST(SouvenirApparenceTest, UnFichierAbsentOuQuiNEstPasUnSouvenirNeDitRien)
{
    Essai::DossierTemporaire dossier;
    const fs::path fichier = dossier / "apparence.json";
    EXPECT_EQ(SouvenirApparence::lire(fichier), std::nullopt) << "absent";
    const struct
    {
        const char* nom;
        std::string contenu;
    } cas[] = {
        {"vide", ""},
        {"pas du JSON", "sombre"},
        {"coupé en route", "{\"sombre\" : tr"},
        {"un tableau", "[true, false]"},
        {"un texte pour un booléen", "{\"sombre\" : \"true\", \"reduireMouvements\" : false}"},
        {"un nombre pour un booléen", "{\"sombre\" : 1}"},
        {"trop grand", "{\"sombre\" : true, \"x\" : \"" + std::string(SouvenirApparence::tailleMaximale, 'x') + "\"}"},
    };
    // One wrong type rejects the whole file, even beside a valid reduireMouvements. The oversized
    // text is valid JSON with a valid "sombre", so its length alone must reject it.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        ecrireTexte(fichier, c.contenu);
        EXPECT_EQ(SouvenirApparence::lire(fichier), std::nullopt);
    }
    // A folder in its place is no memory either, and writing over it fails without throwing.
    fs::remove(fichier);
    // The file has to be removed first, since a directory cannot be created over it.
    fs::create_directory(fichier);
    EXPECT_EQ(SouvenirApparence::lire(fichier), std::nullopt);
    EXPECT_FALSE((SouvenirApparence{true, true}).ecrire(fichier));
}

TEST(SouvenirApparenceTest, LesClesInconnuesEtAbsentesSontToleres)
{
    Essai::DossierTemporaire dossier;
    const fs::path fichier = dossier / "apparence.json";
    // The unknown key is skipped and the missing reduireMouvements reads as nullopt, without
    // losing "sombre".
    ecrireTexte(fichier, "{\"sombre\" : true, \"plus tard\" : 3}");
    EXPECT_EQ(SouvenirApparence::lire(fichier), (SouvenirApparence{true, std::nullopt}));
}

} // namespace
