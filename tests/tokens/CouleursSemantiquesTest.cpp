/*
 * Checks how the semantic colours resolve from two process-wide stores, the palette in force and
 * the optional neutral override. A test sets one or both stores, then reads colours through
 * Tokens::Color and compares them with literal values or with values saved earlier. Since the
 * stores outlive each test, the fixture puts them back on both sides of it. The cases cover plain
 * derivation, the optional palette fields, the override and its removal, the start-up state and
 * the fixed pairs.
 */
#include "tokens/Tokens.hpp"

#include <gtest/gtest.h>

using Tokens::RGB;
using Tokens::ThemedColor;

namespace {

/// Every test starts from the kit's own state: palette "Lavande", no override.
class CouleursSemantiquesTest : public ::testing::Test
{
protected:
    // Resetting before as well as after means a test neither inherits state from other tests in
    // the same process nor leaves its own behind.
    void SetUp() override { remettre(); }
    void TearDown() override { remettre(); }
    static void remettre()
    {
        Tokens::brand() = Tokens::BrandPalette::lavande();
        Tokens::neutres().reset();
    }
};

struct Attendu
{
    const char* nom;
    // A function rather than a colour, so resolution runs when verifier calls it, under the stores
    // as they are then.
    ThemedColor (*lire)();
    ThemedColor couleur;
};

void verifier(const std::vector<Attendu>& table)
{
    for (const auto& ligne : table) {
        // EXPECT_EQ doesn't stop the loop, so the remaining rows are still checked after a
        // mismatch, and the trace names the row that failed.
        SCOPED_TRACE(ligne.nom);
        EXPECT_EQ(ligne.lire(), ligne.couleur);
    }
}

RGB alpha(std::uint32_t hex, double a)
{
    return RGB(hex, a);
}

TEST_F(CouleursSemantiquesTest, SansRienDInstalleLaPaletteLavandeDonneSesCouleursDerivees)
{
    const RGB nuitSeparateur(RGB(0xFDFCFE).r, RGB(0xFDFCFE).g, RGB(0xFDFCFE).b, 0.12);
    // Lavande has neither optional, so the dark canvas is its deep 0x3C315B and the dark secondary
    // text is its whisper 0xE2DFFE at alpha 0.72.
    verifier({
        {"canvas", Tokens::Color::canvas, {RGB(0xFDFCFE), RGB(0x3C315B)}},
        {"panel", Tokens::Color::panel, {RGB(0xF4F2F4), RGB(0x302749)}},
        {"surface", Tokens::Color::surface, {RGB(0xFDFCFE), RGB(0x483D65)}},
        {"textPrimary", Tokens::Color::textPrimary, {RGB(0x1C1C1C), RGB(0xFDFCFE)}},
        {"textSecondary", Tokens::Color::textSecondary, {RGB(0x86848D), alpha(0xE2DFFE, 0.72)}},
        {"separator", Tokens::Color::separator, {RGB(0xE9E8EA), nuitSeparateur}},
        {"ctaFill", Tokens::Color::ctaFill, {RGB(0x3C315B), RGB(0xFDFCFE)}},
        {"ctaText", Tokens::Color::ctaText, {RGB(0xFDFCFE), RGB(0x3C315B)}},
        {"accent", Tokens::Color::accent, {RGB(0xAB9FF2), RGB(0xAB9FF2)}},
        {"accentWash", Tokens::Color::accentWash, {RGB(0xE2DFFE), alpha(0xAB9FF2, 0.28)}},
        {"glow", Tokens::Color::glow, {RGB(0xE2DFFE), alpha(0xE2DFFE, 0)}},
        {"deep", Tokens::Color::deep, {RGB(0x3C315B), RGB(0x3C315B)}},
    });
}

TEST_F(CouleursSemantiquesTest, LesOptionnelsDeSaugeLEmportentSurLesReplis)
{
    Tokens::brand() = Tokens::BrandPalette::sauge();
    // Sauge's deep is 0x233A2E, so reading 0x1C1C1C shows that darkCanvas was used.
    EXPECT_EQ(Tokens::Color::canvas().dark, RGB(0x1C1C1C));
    EXPECT_EQ(Tokens::Color::textSecondary().dark, RGB(0xFDFCFE, 0.6));
    EXPECT_EQ(Tokens::Color::panel().dark, RGB(0x262626));
    // A palette without them falls back: Or has no dark canvas.
    Tokens::brand() = Tokens::BrandPalette::or_();
    EXPECT_EQ(Tokens::Color::canvas().dark, RGB(0x3A2A12));
    EXPECT_EQ(Tokens::Color::textSecondary().dark, RGB(0xFBEFD5, 0.72));
}

TEST_F(CouleursSemantiquesTest, LOverrideRemplaceLesNeufCouleursNeutresEtJamaisLesTroisDeLaPalette)
{
    const std::vector<std::pair<const char*, ThemedColor (*)()>> dePalette = {
        {"accent", Tokens::Color::accent}, {"accentWash", Tokens::Color::accentWash}, {"deep", Tokens::Color::deep}};
    // Saved by value before the override goes in, so the later comparison can show that these
    // three didn't move.
    std::vector<ThemedColor> avant;
    for (const auto& [nom, lire] : dePalette)
        avant.push_back(lire());
    const ThemedColor canvasDerive = Tokens::Color::canvas();

    // The assignment copies the set into the store, so the in-place edit further down leaves the
    // shared reverie() object, and n with it, unchanged.
    Tokens::neutres() = Tokens::Neutres::reverie();
    const Tokens::Neutres& n = Tokens::Neutres::reverie();
    verifier({
        {"canvas", Tokens::Color::canvas, n.canvas},
        {"panel", Tokens::Color::panel, n.panel},
        {"surface", Tokens::Color::surface, n.surface},
        {"textPrimary", Tokens::Color::textPrimary, n.textPrimary},
        {"textSecondary", Tokens::Color::textSecondary, n.textSecondary},
        {"separator", Tokens::Color::separator, n.separator},
        {"ctaFill", Tokens::Color::ctaFill, n.ctaFill},
        {"ctaText", Tokens::Color::ctaText, n.ctaText},
        {"glow", Tokens::Color::glow, {RGB(0, 0, 0, 0), RGB(0, 0, 0, 0)}},
    });
    // Most rows above compare against the set's own fields; this literal pins the actual numbers.
    EXPECT_EQ(Tokens::Color::canvas(), (ThemedColor{RGB(0xFAFBFA), RGB(0x0D111C)}));
    for (std::size_t i = 0; i < dePalette.size(); ++i) {
        SCOPED_TRACE(dePalette[i].first);
        EXPECT_EQ(dePalette[i].second(), avant[i]);
    }

    // A change made in place is read at once; removing the override restores the derived values.
    Tokens::neutres()->canvas.dark = RGB(0x010203);
    EXPECT_EQ(Tokens::Color::canvas().dark, RGB(0x010203));
    Tokens::neutres().reset();
    EXPECT_EQ(Tokens::Color::canvas(), canvasDerive);
    // actuels() returns the same store as neutres(), so the reset shows through it too.
    EXPECT_EQ(Tokens::Neutres::actuels(), std::nullopt);
}

TEST_F(CouleursSemantiquesTest, LeDemarrageDeLApplicationInstalleBrumeEtLesNeutresParDefaut)
{
    Tokens::installerBrume();
    EXPECT_EQ(Tokens::Palette::actuelle().name, "Brume");
    // An optional equals a plain value only when it holds one, so this also shows that an override
    // is installed.
    EXPECT_EQ(Tokens::Neutres::actuels(), Tokens::Neutres::defaut());
    // Canvas comes from the override, so its dark side is 0x0D111C and not Brume's deep 0x1E2B45;
    // the other three still follow the palette.
    verifier({
        {"canvas", Tokens::Color::canvas, {RGB(0xFAFBFA), RGB(0x0D111C)}},
        {"accent", Tokens::Color::accent, {RGB(0x8AAEE0), RGB(0x8AAEE0)}},
        {"accentWash", Tokens::Color::accentWash, {RGB(0xE3ECFA), alpha(0x8AAEE0, 0.28)}},
        {"deep", Tokens::Color::deep, {RGB(0x1E2B45), RGB(0x1E2B45)}},
    });
}

TEST_F(CouleursSemantiquesTest, LesCouleursFixesNeSuiventNiLaPaletteNiLOverride)
{
    Tokens::brand() = Tokens::BrandPalette::corail();
    Tokens::neutres() = Tokens::Neutres::reverie();
    EXPECT_EQ(Tokens::Color::danger, (ThemedColor{RGB(0xE5484D), RGB(0xFF6369)}));
    EXPECT_EQ(Tokens::Color::attention, (ThemedColor{RGB(0x4A87F2), RGB(0x8DB4F7)}));
    // The fixed pairs are written as their own literals, so these comparisons keep them in step
    // with the base colours in Palette.
    EXPECT_EQ(Tokens::Color::success.dark, Tokens::Palette::emeraldMint);
    EXPECT_EQ(Tokens::Color::creamCard.light, Tokens::Palette::creamGlow);
    EXPECT_EQ(Tokens::Color::blushCard.dark, Tokens::Palette::blushMist);
}

} // namespace
