/*
 * Checks how a command line is turned into a run mode with its folder, and how extra words are
 * looked up in it. A table of command lines goes through choisirMode row by row, each result
 * compared with the expected mode and folder, or with nothing, which stands for a normal start.
 * The second test calls present on its own and shares no state with the first.
 */
#include "Zidedevovozez/Verification/ChoixDuMode.hpp"

#include <gtest/gtest.h>

using namespace Zidedevovozez::Verification;

namespace {

struct Cas
{
    const char* nom;
    std::vector<std::string> arguments;
    std::optional<Choix> attendu;
};

} // namespace

TEST(ChoixDuMode, OrdreDeLaTableEtArgumentSuivant)
{
    const std::string programme = "/usr/bin/zidedevovozez";
    // Each row is a whole command line, program name first. For "--film-genie x
    // --film-balancement" the answer is filmGenie with "x": the last option has nothing after it
    // and is passed over.
    const Cas cas[] = {
        {"rien", {programme}, std::nullopt},
        {"option inconnue", {programme, "--film", "d"}, std::nullopt},
        {"--capture en dernier : démarrage normal", {programme, "--capture"}, std::nullopt},
        {"le dossier suivant est pris tel quel, même « --banc »",
         {programme, "--capture", "--banc"},
         Choix{Mode::capture, "--banc"}},
        {"l'ordre de la table décide, pas la ligne de commande",
         {programme, "--film-balancement", "a", "--essai-premiere-image", "b"},
         Choix{Mode::essaiPremiereImage, "b"}},
        {"--banc partout, sans dossier", {programme, "x", "--banc", "y"}, Choix{Mode::banc, ""}},
        {"--banc avant --film-mascotte", {programme, "--film-mascotte", "m", "--banc"}, Choix{Mode::banc, ""}},
        {"une option sans argument laisse passer la suivante",
         {programme, "--film-genie", "x", "--film-balancement"},
         Choix{Mode::filmGenie, "x"}},
        {"--film-genie avec ses extras",
         {programme, "--calques", "--film-genie", "g", "--encoche"},
         Choix{Mode::filmGenie, "g"}},
        {"la première occurrence compte",
         {programme, "--film-mascotte", "un", "--film-mascotte", "deux"},
         Choix{Mode::filmMascotte, "un"}},
        {"seule la première occurrence est regardée",
         {programme, "--film-genie", "--film-genie"},
         Choix{Mode::filmGenie, "--film-genie"}},
        {"--film-mascotte en dernier", {programme, "--film-mascotte"}, std::nullopt},
        {"le panneau réel passe avant tout",
         {programme, "--capture", "c", "--essai-panneau-reel", "r"},
         Choix{Mode::essaiPanneauReel, "r"}},
        {"un argument vide est un dossier", {programme, "--film-balancement", ""}, Choix{Mode::filmBalancement, ""}},
        {"une option à moitié ne compte pas", {programme, "--banc=1", "--capture=x"}, std::nullopt},
    };
    for (const Cas& c : cas) {
        // Puts the row's name in a failure's message, as all rows go through the one assertion
        // below.
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(choisirMode(c.arguments), c.attendu);
    }
}

// Extras count wherever they stand, but only as whole words: "transparente2" does not stand for
// "transparente".
TEST(ChoixDuMode, ExtrasCherchesPartoutEtEntiers)
{
    const std::vector<std::string> arguments{"prog", "--film-genie", "d", "--calques", "sombre"};
    EXPECT_TRUE(present(arguments, "--calques"));
    EXPECT_TRUE(present(arguments, "sombre"));
    EXPECT_FALSE(present(arguments, "--encoche"));
    EXPECT_FALSE(present({"prog", "transparente2"}, "transparente"));
}
