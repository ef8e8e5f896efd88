/*
 * Checks button styles mostly as plain values, asking each for its colours, sizes, scales and
 * animations without building a button. Colours depend on the global tokens, so the fixture saves
 * them, starts each test without installed neutrals and restores both afterwards. Tests that need
 * neutrals install them in their own body. Where a result is a concrete colour instead of a light
 * and dark pair, a bare host widget supplies the appearance.
 */
#include "RozuriruveUI/IconButtonStyle.hpp"
#include "RozuriruveUI/PillButtonStyle.hpp"
#include "RozuriruveUI/StyledButton.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "RozuriruveUI/TileButtonStyle.hpp"
#include "RozuriruveUI/ToolToggleStyle.hpp"
#include "RozuriruveUI/support/Kit.hpp"
#include "commun/qt/ApplicationEssai.hpp"
#include "tokens/Tokens.hpp"

#include <gtest/gtest.h>
#include <optional>

using namespace RozuriruveUI;
using Kind = PillButtonStyle::Kind;

namespace {

/// Each test starts from the kit's own tokens and puts them back.
class ButtonStylesTest : public Essai::TestKit
{
protected:
    void SetUp() override
    {
        palette_ = Tokens::brand();
        neutres_ = Tokens::neutres();
        // An empty optional means that no neutrals are installed. The previous value is copied
        // first, as this line would lose it.
        Tokens::neutres().reset();
    }
    void TearDown() override
    {
        // Google Test also runs this after a failed assertion has left the test body early, so
        // installed tokens do not leak into the next test.
        Tokens::brand() = palette_;
        Tokens::neutres() = neutres_;
    }
    Tokens::BrandPalette palette_ = Tokens::brand();
    std::optional<Tokens::Neutres> neutres_;
};

TEST_F(ButtonStylesTest, LesCouleursDesPilulesSelonLeGenreLeFondEtLeRole)
{
    struct Cas
    {
        const char* nom;
        Kind genre;
        bool pastel;
        ButtonRole role;
        Color texte;
        Color fond;
        std::optional<Color> ombre;
    };
    // The table encodes three rules. Pastel turns the text of soft and ghost pills, and the fill
    // of primary ones, from the call-to-action colour to the deep one. A destructive role turns
    // the text to the danger colour except on a primary pill, and it wins over pastel. A shadow
    // comes with the primary kind alone.
    const Cas cas[] = {
        {"principale", Kind::primary, false, ButtonRole::none, Color::ctaText(), Color::ctaFill(), Color::glow()},
        {"principale destructive garde son texte", Kind::primary, false, ButtonRole::destructive, Color::ctaText(),
         Color::ctaFill(), Color::glow()},
        {"principale sur pastel", Kind::primary, true, ButtonRole::none, Color::cloud(), Color::deep(), Color::glow()},
        {"principale sur pastel, destructive", Kind::primary, true, ButtonRole::destructive, Color::cloud(),
         Color::deep(), Color::glow()},
        {"douce", Kind::soft, false, ButtonRole::none, Color::ctaFill(), Color::accentWash(), std::nullopt},
        {"douce sur pastel", Kind::soft, true, ButtonRole::cancel, Color::deep(), Color::accentWash(), std::nullopt},
        {"douce destructive", Kind::soft, false, ButtonRole::destructive, Color::danger(), Color::accentWash(),
         std::nullopt},
        {"douce destructive sur pastel", Kind::soft, true, ButtonRole::destructive, Color::danger(),
         Color::accentWash(), std::nullopt},
        {"fantôme", Kind::ghost, false, ButtonRole::none, Color::ctaFill(), ButtonStyle::clear(), std::nullopt},
        {"fantôme sur pastel", Kind::ghost, true, ButtonRole::none, Color::deep(), ButtonStyle::clear(), std::nullopt},
        {"fantôme destructif sur pastel", Kind::ghost, true, ButtonRole::destructive, Color::danger(),
         ButtonStyle::clear(), std::nullopt},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const auto look = PillButtonStyle(c.genre, false, c.pastel).look(c.role);
        EXPECT_EQ(look.foreground, c.texte);
        EXPECT_EQ(look.fill, c.fond);
        EXPECT_EQ(look.shadow, c.ombre);
    }
    // The on-pastel text is the same near-white in both appearances.
    EXPECT_EQ(Color::cloud().pour(false), QColor(0xFD, 0xFC, 0xFE));
    EXPECT_EQ(Color::cloud().pour(true), QColor(0xFD, 0xFC, 0xFE));
}

TEST_F(ButtonStylesTest, LeFantomeChangeDAirAvecLesNeutresInstalles)
{
    // One style object serves both halves of the test: its look must follow the tokens installed
    // at the time of the call, not those present when it was built.
    const PillButtonStyle fantome(Kind::ghost, false, false);
    auto sans = fantome.look(ButtonRole::none);
    EXPECT_EQ(sans.fill.pour(false).alpha(), 0);
    ASSERT_TRUE(sans.border);
    EXPECT_EQ(*sans.border, Color::brandAccent());

    Tokens::installerBrume();
    auto avec = fantome.look(ButtonRole::none);
    EXPECT_EQ(avec.fill, Color::surface());
    ASSERT_TRUE(avec.border);
    EXPECT_EQ(*avec.border, Color::ink().opacite(0.12));
    // QColor stores alpha in 16 bits, so 0.12 comes back as about 0.119997 and needs a tolerance.
    EXPECT_NEAR(avec.border->pour(false).alphaF(), 0.12, 1e-4);
    EXPECT_NEAR(avec.border->pour(true).alphaF(), 0.12, 1e-4);
    // Only the ghost has a border.
    EXPECT_FALSE(PillButtonStyle(Kind::primary, false, false).look(ButtonRole::none).border);
    EXPECT_FALSE(PillButtonStyle(Kind::soft, false, false).look(ButtonRole::none).border);
}

TEST_F(ButtonStylesTest, TaillesDesPilulesEtDesBoutonsIcones)
{
    QWidget hote;
    const ButtonLabel etiquette{"Commencer", {}};
    struct Cas
    {
        bool grande;
        double taille, vertical, horizontal;
    };
    for (const Cas& c : {Cas{false, 13, 6, 16}, Cas{true, 15, 12, 24}}) {
        SCOPED_TRACE(c.grande);
        const auto m = PillButtonStyle::metrics(c.grande);
        EXPECT_EQ(m.fontSize, c.taille);
        EXPECT_EQ(m.verticalPadding, c.vertical);
        EXPECT_EQ(m.horizontalPadding, c.horizontal);
        const QSizeF texte = tailleEtiquette(etiquette, Theme::themeFont(c.taille, 400));
        const QSizeF bouton = PillButtonStyle(Kind::primary, c.grande, false).size(etiquette, hote);
        // The padding counts on both sides: a small pill is 32 wider and 12 taller than its text,
        // a large one 48 wider and 24 taller.
        EXPECT_DOUBLE_EQ(bouton.width(), texte.width() + 2 * c.horizontal);
        EXPECT_DOUBLE_EQ(bouton.height(), texte.height() + 2 * c.vertical);
    }
    // An icon button is at least 26 × 26 with 2 points each side, and grows with a larger icon.
    const IconButtonStyle icone([] { return Color::ink(); });
    // Without an explicit icon size the minimum holds: 26 + 2 × 2 = 30 wide and 26 high. An icon
    // of 32 exceeds it and gives 36 × 32.
    EXPECT_EQ(icone.size({"Retirer", Image::flex("trash")}, hote), QSizeF(30, 26));
    EXPECT_EQ(icone.size({"Retirer", Image::flex("trash"), 32}, hote), QSizeF(36, 32));
}

TEST_F(ButtonStylesTest, OpacitesEchellesEtAnimationsDeChaqueStyle)
{
    const PillButtonStyle pilule(Kind::primary, false, false);
    const TileButtonStyle tuile;
    const IconButtonStyle icone([] { return Color::ink(); });
    const ToolToggleStyle outil;
    struct Cas
    {
        const char* nom;
        // A reference, so the styles are named locals declared above that outlive the table.
        const ButtonStyle& style;
        double inactif, presse, coche;
    };
    // Two values stand out: a disabled tile does not fade, and only the tool grows when checked.
    for (const Cas& c : {Cas{"pilule", pilule, 0.4, 0.93, 1}, Cas{"tuile", tuile, 1, 0.94, 1},
                         Cas{"icône", icone, 0.35, 0.86, 1}, Cas{"outil", outil, 0.35, 0.86, 1.06}}) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(c.style.opacity(true), 1);
        EXPECT_EQ(c.style.opacity(false), c.inactif);
        EXPECT_EQ(c.style.pressedScale(false), c.presse);
        EXPECT_EQ(c.style.checkedScale(false), c.coche);
        // Reduced motion: nothing scales, every change is a 0.15 s ease-out.
        EXPECT_EQ(c.style.pressedScale(true), 1);
        EXPECT_EQ(c.style.checkedScale(true), 1);
        EXPECT_EQ(c.style.pressAnimation(true), Animation::enCourbe(0.15, Animation::Courbe::easeOut));
        EXPECT_EQ(c.style.pressAnimation(false), Motion::snappy);
    }
    // Checking a tool has its own, bouncier spring, apart from the one used for pressing; reduced
    // motion replaces both with the same short ease-out.
    EXPECT_EQ(outil.checkAnimation(false), Motion::bouncy);
    EXPECT_EQ(outil.checkAnimation(true), Animation::enCourbe(0.15, Animation::Courbe::easeOut));
}

TEST_F(ButtonStylesTest, LeFondDUneIconeAppuyeeLEmporteSurLeSurvol)
{
    Tokens::installerBrume();
    QWidget hote;
    // Expected colours are resolved on the same host that is passed to the styles, so both sides
    // see one appearance.
    const QColor panel = Color::panel().resoudre(&hote), lavis = Color::accentWash().resoudre(&hote);
    // The first argument is how far the button is pressed and the second how far it is hovered,
    // each from 0 to 1. When both are 1 the wash replaces the panel colour instead of mixing with
    // it.
    EXPECT_EQ(IconButtonStyle::fill(0, 0, hote).alpha(), 0);
    EXPECT_EQ(IconButtonStyle::fill(0, 1, hote), panel);
    EXPECT_EQ(IconButtonStyle::fill(1, 0, hote), lavis);
    EXPECT_EQ(IconButtonStyle::fill(1, 1, hote), lavis);
    // A tile is the panel colour at rest and the accent's wash pressed.
    EXPECT_EQ(TileButtonStyle::fill(0, hote), panel);
    EXPECT_EQ(TileButtonStyle::fill(1, hote), lavis);
    // A tool that is on: the deep tint on an accent capsule; off: the text colour on nothing.
    EXPECT_EQ(ToolToggleStyle::tintFor(1, hote), Color::deep().resoudre(&hote));
    EXPECT_EQ(ToolToggleStyle::backingFor(1, hote), Color::brandAccent().resoudre(&hote));
    EXPECT_EQ(ToolToggleStyle::tintFor(0, hote), Color::ink().resoudre(&hote));
    // Only alpha is compared, because the channels of a fully transparent colour do not show.
    EXPECT_EQ(ToolToggleStyle::backingFor(0, hote).alpha(), 0);
}

TEST_F(ButtonStylesTest, UnMelangeVersLeTransparentNeFaitQuePalir)
{
    // This transparent is black with no alpha. Mixing each channel on its own would give a red of
    // 100 half way, a visible darkening; weighting the channels by alpha keeps 200 and 40 and
    // halves the opacity alone.
    const QColor rouge(200, 40, 40), transparent = QColor::fromRgbF(0, 0, 0, 0);
    const QColor demi = melange(transparent, rouge, 0.5);
    EXPECT_NEAR(demi.alphaF(), 0.5, 1e-3);
    EXPECT_EQ(demi.red(), 200);
    EXPECT_EQ(demi.green(), 40);
    // Levels past either end (a spring's overshoot) are held.
    EXPECT_EQ(melange(transparent, rouge, 1.2), rouge);
    EXPECT_EQ(melange(transparent, rouge, -0.2).alpha(), 0);
}

} // namespace
