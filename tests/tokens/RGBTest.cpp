/*
 * Checks the value types under the tokens: how a colour is built from an integer, how with()
 * quantises its channels, and how palettes compare and hash. The cases work on temporaries or
 * copies of the kit's palettes and don't touch the palette in force or the override, so they need
 * no fixture to reset state.
 */
#include "tokens/Tokens.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <unordered_set>

using Tokens::RGB;

namespace {

TEST(RGBTest, UnEntierHexadecimalDonneSesTroisOctetsSur255EtSeulsLesVingtQuatreBitsBasComptent)
{
    const RGB c(0xAB9FF2, 0.5);
    EXPECT_DOUBLE_EQ(c.r, 171.0 / 255);
    EXPECT_DOUBLE_EQ(c.g, 159.0 / 255);
    EXPECT_DOUBLE_EQ(c.b, 242.0 / 255);
    EXPECT_EQ(c.a, 0.5);
    // The top byte 0xFF is masked off and isn't read as alpha, which comes only from the second
    // argument.
    EXPECT_EQ(RGB(0xFFAB9FF2, 0.5), c);
    EXPECT_EQ(RGB(0x12000000), RGB(0x000000));
    EXPECT_EQ(RGB(0xFFFFFF), RGB(1, 1, 1, 1));
}

TEST(RGBTest, WithPasseParHuitBitsTronquesEtRamèneLesCanauxHorsBornesOuNonFinisDansLIntervalle)
{
    const double infini = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Cas
    {
        const char* nom;
        RGB entree;
        double alpha;
        RGB attendu;
    };
    // 0.5 * 255 is 127.5, cut to 127 rather than rounded to 128. 1.7 clamps to 1 and -0.4 to 0,
    // giving 0xFF00FF, while positive infinity becomes 0, not 1, because the finite test comes
    // before the clamp.
    const Cas cas[] = {
        {"octets exacts", RGB(0xAB9FF2), 0.28, RGB(171.0 / 255, 159.0 / 255, 242.0 / 255, 0.28)},
        {"0.5 tronqué à 127", RGB(0.5, 0.5, 0.5, 1), 1, RGB(127.0 / 255, 127.0 / 255, 127.0 / 255, 1)},
        {"alpha remplacé, pas multiplié", RGB(0xE2DFFE, 0.3), 0, RGB(0xE2DFFE, 0)},
        {"au-dessus de 1 et négatif", RGB(1.7, -0.4, 1, 1), 1, RGB(0xFF00FF)},
        {"NaN et infinis", RGB(nan, infini, -infini, 1), 0.5, RGB(0x000000, 0.5)},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const RGB obtenu = c.entree.with(c.alpha);
        EXPECT_DOUBLE_EQ(obtenu.r, c.attendu.r);
        EXPECT_DOUBLE_EQ(obtenu.g, c.attendu.g);
        EXPECT_DOUBLE_EQ(obtenu.b, c.attendu.b);
        // Alpha is passed on without the 8-bit step, so it must match exactly.
        EXPECT_EQ(obtenu.a, c.attendu.a);
        EXPECT_TRUE(std::isfinite(obtenu.r) && std::isfinite(obtenu.g) && std::isfinite(obtenu.b));
    }
}

TEST(RGBTest, DeuxPalettesAuxMemesCouleursMaisDeNomsDifferentsNeSontPasEgales)
{
    Tokens::BrandPalette copie = Tokens::BrandPalette::lavande();
    EXPECT_EQ(copie, Tokens::BrandPalette::lavande());
    EXPECT_EQ(std::hash<Tokens::BrandPalette>{}(copie),
              std::hash<Tokens::BrandPalette>{}(Tokens::BrandPalette::lavande()));
    copie.name = "Lavande bis";
    EXPECT_NE(copie, Tokens::BrandPalette::lavande());

    // An absent optional and a present one differ, in equality and in hashing.
    Tokens::BrandPalette avecCanevas = Tokens::BrandPalette::lavande();
    // All four channels are zero here, yet the field is present, so it must not count as absent.
    avecCanevas.darkCanvas = RGB(0x000000, 0);
    EXPECT_NE(avecCanevas, Tokens::BrandPalette::lavande());
    std::unordered_set<Tokens::BrandPalette> ensemble{Tokens::BrandPalette::lavande(), avecCanevas, copie,
                                                      Tokens::BrandPalette::lavande()};
    // Four values go in, but the second Lavande equals the first, so three remain.
    EXPECT_EQ(ensemble.size(), 3u);
}

TEST(RGBTest, LesQuatrePalettesDuKitPortentLeursNomsEtLeursOptionnels)
{
    EXPECT_EQ(Tokens::BrandPalette::lavande().name, "Lavande");
    EXPECT_EQ(Tokens::BrandPalette::or_().name, "Or");
    EXPECT_EQ(Tokens::BrandPalette::corail().name, "Corail");
    EXPECT_EQ(Tokens::BrandPalette::sauge().name, "Sauge");
    EXPECT_EQ(Tokens::BrandPalette::or_().accent, RGB(0xE0B25A));
    EXPECT_EQ(Tokens::BrandPalette::corail().darkSurface, RGB(0x5C3440));
    EXPECT_FALSE(Tokens::BrandPalette::corail().darkCanvas.has_value());
    EXPECT_EQ(Tokens::BrandPalette::sauge().darkMutedText, RGB(0xFDFCFE, 0.6));
}

} // namespace
