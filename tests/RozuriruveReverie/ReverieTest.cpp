/*
 * Pins the exact light and dark value of each named colour, then the fonts obtained from the
 * bundle, then the way the program stops when that bundle cannot be found. Palette, neutrals and
 * font cache are shared by the whole process, so the colour test puts its tokens back by hand. The
 * font test compares the complete list of cache keys, which means that another size requested
 * earlier in the same process would make it fail.
 */
#include "RozuriruveReverie/Reverie.hpp"

#include "RozuriruveReverie/ReveriePolices.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "commun/DossierTemporaire.hpp"
#include "commun/qt/ApplicationEssai.hpp"
#include "tokens/Tokens.hpp"

#include <QFontInfo>
#include <algorithm>
#include <gtest/gtest.h>

namespace Reverie = RozuriruveReverie::Reverie;
namespace ReveriePolices = RozuriruveReverie::ReveriePolices;

namespace {

TEST(ReverieTest, LesHuitCouleursSontDesPairesFixesQueNiLaPaletteNiLOverrideNeTouchent)
{
    struct Cas
    {
        const char* nom;
        RozuriruveUI::Color couleur;
        QColor clair, sombre;
    };
    // A different palette and a set of neutrals are installed before the colours are read, so a
    // colour derived from either would miss its fixed pair.
    Tokens::brand() = Tokens::BrandPalette::corail();
    Tokens::neutres() = Tokens::Neutres::reverie();
    const Cas cas[] = {
        {"encre", Reverie::encre(), QColor(0x18191B), QColor(0xEEF0F6)},
        {"ardoise", Reverie::ardoise(), QColor(0x5C5D61), QColor(0xA3A9BA)},
        {"nuage", Reverie::nuage(), QColor(0xEEF0EE), QColor(0x1D2333)},
        {"neige", Reverie::neige(), QColor(0xFAFBFA), QColor(0x0D111C)},
        {"papier", Reverie::papier(), QColor(0xFFFFFF), QColor(0x161B28)},
        {"filet", Reverie::filet(), QColor(0xEEF0EE), QColor(0x252B3A)},
        {"action", Reverie::action(), QColor(0x18191B), QColor(0xEEF0F6)},
        {"surAction", Reverie::surAction(), QColor(0xFFFFFF), QColor(0x12141C)},
        {"alias fond", Reverie::fond(), QColor(0xFAFBFA), QColor(0x0D111C)},
        {"alias surPilule", Reverie::surPilule(), QColor(0xFFFFFF), QColor(0x12141C)},
        {"bits hauts ignorés", Reverie::couleur(0xFF18191B, 0xAAEEF0F6), QColor(0x18191B), QColor(0xEEF0F6)},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(c.couleur.pour(false).rgba(), c.clair.rgba());
        EXPECT_EQ(c.couleur.pour(true).rgba(), c.sombre.rgba());
    }
    // These tokens are global and would otherwise carry over into the tests that follow.
    Tokens::brand() = Tokens::BrandPalette::lavande();
    Tokens::neutres().reset();
}

TEST(ReverieTest, LesPolicesDuCielViennentDeLeurBundleEtLaSansSeMetEnCache)
{
    RozuriruveUI::BundledFonts::registerFonts();
    // Registration comes before any font is requested, since Qt silently substitutes another
    // family for one it does not know.
    ReveriePolices::inscrire();
    EXPECT_EQ(ReveriePolices::sansReverie(13, 500), ReveriePolices::sansReverie(13, 500));
    EXPECT_EQ(ReveriePolices::sans(13.5, 500), ReveriePolices::sansReverie(13.5, 500));
    auto cles = ReveriePolices::clesDuCache();
    std::sort(cles.begin(), cles.end());
    // Four requests leave two keys: both functions share one entry for the same size and weight.
    // Sorting makes the cache's own order irrelevant.
    EXPECT_EQ(cles, (std::vector<std::string>{"13.0-500.0", "13.5-500.0"}));

    // QFontInfo describes the font that was really matched, where QFont would merely repeat the
    // request.
    const QFontInfo sans(ReveriePolices::sansReverie(17, 600));
    EXPECT_EQ(sans.family(), "Instrument Sans");
    EXPECT_EQ(sans.styleName(), "SemiBold");
    EXPECT_EQ(sans.pixelSize(), 17);
    EXPECT_EQ(QFontInfo(ReveriePolices::sansReverie(15, 400)).styleName(), "Regular");
    // No letter spacing on the sky's fonts.
    EXPECT_EQ(ReveriePolices::sansReverie(15, 600).letterSpacing(), 0);
    const QFontInfo serif(ReveriePolices::serifReverie(22));
    EXPECT_EQ(serif.family(), "Instrument Serif");
    EXPECT_EQ(serif.pixelSize(), 22);
}

TEST(ReverieTest, SansBundleLeProgrammeSArreteAvecLeMessageExact)
{
    Essai::DossierTemporaire vide;
    // The block runs in a child process, so neither the changed variable nor the exit reaches the
    // other tests. The pattern is matched against what the child writes to its error output.
    EXPECT_DEATH(
        {
            ::setenv("ZIDEDEVOVOZEZ_RESSOURCES", vide.chemin().c_str(), 1);
            ReveriePolices::inscrire();
        },
        "^unable to find bundle named Rozuriruve_RozuriruveReverie\n$");
}

} // namespace
