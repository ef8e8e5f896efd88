/*
 * Checks trimming and lower-casing of UTF-8 text, then number formatting and parsing that must not
 * follow the locale. Bytes that are not valid UTF-8 are kept as they are rather than refused or
 * replaced.
 */
#include "Fondation/Texte.hpp"

#include "Fondation/Nombres.hpp"

#include <clocale>
#include <gtest/gtest.h>

namespace Texte = Fondation::Texte;
namespace Nombres = Fondation::Nombres;

TEST(Texte, RognerOteLesBlancsEtSautsUnicodeAuxDeuxBouts)
{
    struct Cas
    {
        const char* entree;
        const char* attendu;
    };
    const Cas cas[] = {
        {"", ""},
        {"  \t\n", ""},
        {"  Écrire le rapport \n", "Écrire le rapport"},
        {"\u00A0insécable\u00A0", "insécable"},
        {"\u2028ligne\u2029", "ligne"},
        {"\u3000\u202F idéographique \u205F", "idéographique"},
        {"au  milieu  gardé", "au  milieu  gardé"},
        {"\u200Bzéro-largeur", "\u200Bzéro-largeur"}, // U+200B is not white space
        {" \xFF invalide ", "\xFF invalide"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(Texte::rogner(c.entree), c.attendu) << c.entree;
}

TEST(Texte, EnMinusculesSuitLaTableUnicode)
{
    EXPECT_EQ(Texte::enMinuscules("Org.Mozilla.FIREFOX"), "org.mozilla.firefox");
    EXPECT_EQ(Texte::enMinuscules("ÉCOLE À ÇA"), "école à ça");
    EXPECT_EQ(Texte::enMinuscules("ΩΜΕΓΑ Ж"), "ωμεγα ж");
    EXPECT_EQ(Texte::enMinuscules("a\xFFZ"), "a\xFFz");
}

TEST(Nombres, LeFormatNeDependPasDeLaLangue)
{
    const char* ancienne = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the string it returned.
    std::string sauvegarde = ancienne ? ancienne : "C";
    std::setlocale(LC_ALL, "fr_FR.UTF-8"); // may be missing: then the C locale stays, and the test still holds
    EXPECT_EQ(Nombres::formater(3.14159, 2), "3.14");
    EXPECT_EQ(Nombres::formater(1234567.5, 1), "1234567.5");
    // Rounding leaves a negative zero, whose sign is dropped; formaterReel, by contrast, keeps it.
    EXPECT_EQ(Nombres::formater(-0.004, 2), "0.00");
    // An exact tie goes to the even digit: 2, not 3.
    EXPECT_EQ(Nombres::formater(2.5, 0), "2");
    EXPECT_EQ(Nombres::formaterExact(0.1), "0.1");
    EXPECT_EQ(Nombres::formaterExact(1500), "1500");
    EXPECT_EQ(Nombres::lire("2.5"), 2.5);
    EXPECT_EQ(Nombres::lire("-1e3"), -1000);
    for (const char* refus : {"", "2,5", "2.5x", " 2", "+2", "inf", "nan"})
        EXPECT_FALSE(Nombres::lire(refus)) << refus;
    // The locale belongs to the whole process, so later tests would inherit the change.
    std::setlocale(LC_ALL, sauvegarde.c_str());
}

TEST(Nombres, UnReelGardeSonPointZeroQuandIlEstEntier)
{
    // Whole numbers get ".0" unless they are written with an exponent, as 1e+16 is. 0.1 + 0.2
    // needs 17 digits to read back as the same double.
    const std::pair<double, const char*> cas[] = {
        {0.3, "0.3"},         {1, "1.0"},          {0, "0.0"},
        {-20000, "-20000.0"}, {1512, "1512.0"},    {0.1 + 0.2, "0.30000000000000004"},
        {1e16, "1e+16"},      {2.5e-7, "2.5e-07"}, {-0.0, "-0.0"},
    };
    for (const auto& [valeur, texte] : cas)
        EXPECT_EQ(Nombres::formaterReel(valeur), texte) << texte;
}
