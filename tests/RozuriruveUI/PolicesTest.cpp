/*
 * Checks the path from a size and a weight to a usable font: the text key, the cache that builds
 * one font per key even under concurrent demand, and the theme functions that hand out Inter faces
 * with their letter spacing. The fixture registers the bundled fonts before its tests run, so that
 * the theme can be asked for real faces. The rest covers locating bundles: which folder wins when
 * several are searched, and how the process ends when the module's own bundle cannot be found.
 */
#include "RozuriruveUI/Polices.hpp"

#include "RozuriruveUI/Bundle.hpp"
#include "RozuriruveUI/CachePolices.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "commun/DossierTemporaire.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QFontInfo>
#include <QRawFont>
#include <algorithm>
#include <atomic>
#include <barrier>
#include <gtest/gtest.h>
#include <thread>

using namespace RozuriruveUI;

namespace {

class PolicesTest : public ::testing::Test
{
protected:
    // Runs once before the first test of this suite; BundleTest does not use the fixture, so it
    // does not trigger this registration itself.
    static void SetUpTestSuite() { BundledFonts::registerFonts(); }
};

TEST_F(PolicesTest, LaCleEcritTailleEtPoidsAvecAuMoinsUneDecimale)
{
    struct Cas
    {
        double taille, poids;
        const char* cle;
    };
    // Whole numbers must gain a ".0", 600.25 keeps both its decimals, and 0.1, which has no exact
    // binary form, must not spill into a long tail of digits.
    const Cas cas[] = {{13, 400, "13.0-400.0"},
                       {13.5, 400, "13.5-400.0"},
                       {0.1, 350, "0.1-350.0"},
                       {11, 600.25, "11.0-600.25"},
                       {64, 350, "64.0-350.0"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cle);
        EXPECT_EQ(clePolice(c.taille, c.poids), c.cle);
    }
}

TEST_F(PolicesTest, HuitFilsQuiDemandentLaMemePoliceEnsembleNeLaConstruisentQuUneFois)
{
    std::atomic<int> constructions = 0;
    // The counter is atomic because the builder may run on any of the threads started below.
    CachePolices cache([&](double taille, double) {
        ++constructions;
        std::this_thread::yield(); // widens the window in which a second build could slip in
        QFont f;
        f.setPointSizeF(taille);
        return f;
    });
    // The count must equal the number of threads started: with fewer arrivals, arrive_and_wait
    // would block for good.
    std::barrier depart(8);
    std::vector<std::thread> fils;
    // Sized up front so that each thread writes its own element, with no lock and no reallocation.
    std::vector<QFont> obtenues(8);
    for (int i = 0; i < 8; ++i)
        fils.emplace_back([&, i] {
            depart.arrive_and_wait();
            obtenues[static_cast<std::size_t>(i)] = cache.police(13, 400);
        });
    for (auto& fil : fils)
        fil.join();
    EXPECT_EQ(constructions, 1);
    for (const QFont& f : obtenues)
        EXPECT_EQ(f, obtenues.front());
    // A new size makes a new key, so the count goes from 1 to 2; the keys are sorted because their
    // order is not part of the check.
    cache.police(13.5, 400);
    auto cles = cache.cles();
    std::sort(cles.begin(), cles.end());
    EXPECT_EQ(cles, (std::vector<std::string>{"13.0-400.0", "13.5-400.0"}));
    EXPECT_EQ(constructions, 2);
}

TEST_F(PolicesTest, LeThemeDonneInterAvecSonInterlettrageEtSaFaceExacte)
{
    EXPECT_EQ(Theme::font(13, 400), Theme::font(13, 400));
    const auto cles = Theme::clesDuCache();
    EXPECT_NE(std::find(cles.begin(), cles.end(), "13.0-400.0"), cles.end());

    // Both values are the size times -0.025: 13 gives -0.325 and 64 gives -1.6.
    EXPECT_DOUBLE_EQ(Theme::tracking(13), -0.325);
    EXPECT_DOUBLE_EQ(Theme::tracking(64), -1.6);
    // Qt keeps letter spacing in 1/64 of a pixel.
    EXPECT_NEAR(Theme::themeFont(13, 400).letterSpacing(), -0.325, 1.0 / 64);
    EXPECT_NEAR(Theme::themeFont(64, 350).letterSpacing(), -1.6, 1.0 / 64);
    // With absolute spacing the value is a distance; as a percentage, -0.325 would mean something
    // else entirely.
    EXPECT_EQ(Theme::themeFont(13, 400).letterSpacingType(), QFont::AbsoluteSpacing);
    // One point of the interface is one pixel on screen.
    EXPECT_EQ(QFontInfo(Theme::font(13, 400)).pixelSize(), 13);

    struct Cas
    {
        double poids;
        const char* style;
    };
    // Weights without a face of their own go to the nearest one, and ties go to the lighter: 375
    // gives Book (350), 450 gives Regular (400), 560 gives SemiBold (600). Beyond the ends, 300
    // and 700 stop at Book and SemiBold.
    const Cas cas[] = {{350, "Book"}, {400, "Regular"}, {500, "Medium"},   {600, "SemiBold"}, {300, "Book"},
                       {375, "Book"}, {450, "Regular"}, {560, "SemiBold"}, {700, "SemiBold"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.poids);
        const QFont police = Theme::font(15, c.poids);
        // QFontInfo describes the font that was matched, whereas the QFont only holds the request.
        const QFontInfo info(police);
        EXPECT_EQ(info.family(), "Inter");
        EXPECT_EQ(info.styleName(), c.style);
        // The face really used is the shipped static face of that weight.
        EXPECT_EQ(QRawFont::fromFont(police).styleName(), c.style);
    }
    EXPECT_EQ(QFontInfo(Theme::heroFont()).styleName(), "Book");
    EXPECT_EQ(QFontInfo(Theme::bodyFont()).styleName(), "Regular");
}

TEST_F(PolicesTest, LesBundlesSeCherchentDansLOrdreDesDossiers)
{
    Essai::DossierTemporaire premier, second;
    // Only the second folder has the bundle at first, so the search must go past the first; once
    // both have it, the first listed wins.
    std::filesystem::create_directories(second / "Kit.bundle");
    EXPECT_EQ(chercherBundle("Kit", {premier.chemin(), second.chemin()}), second / "Kit.bundle");
    std::filesystem::create_directories(premier / "Kit.bundle");
    EXPECT_EQ(chercherBundle("Kit", {premier.chemin(), second.chemin()}), premier / "Kit.bundle");
    premier.toucher("Autre.bundle"); // a file is not a bundle
    EXPECT_EQ(chercherBundle("Autre", {premier.chemin(), second.chemin()}), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_directory(Bundle::module() / "Fonts"));
}

// Its own suite: the bundle must not have been located before the statement runs.
TEST(BundleTest, SansBundleLeProgrammeSArreteAvecLeMessageExact)
{
    Essai::DossierTemporaire vide;
    // The statement runs in a child process, so neither the changed environment variable nor the
    // exit reaches this one.
    EXPECT_DEATH(
        {
            ::setenv("ZIDEDEVOVOZEZ_RESSOURCES", vide.chemin().c_str(), 1);
            Bundle::module();
        },
        "^unable to find bundle named Rozuriruve_RozuriruveUI\n$");
}

} // namespace
