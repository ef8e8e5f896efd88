/*
 * Checks the text forms of dates and identifiers, both written and read back. Dates have one
 * accepted form, in UTC with exactly three decimals, and must survive a round trip unchanged.
 * Identifiers are read in either case but written in capitals.
 */
#include "Fondation/Iso8601.hpp"

#include "Fondation/Uuid.hpp"

#include <gtest/gtest.h>
#include <random>

using Fondation::Instant;
namespace Iso8601 = Fondation::Iso8601;

TEST(Iso8601, EcritLesInstantsEnUtcAvecMillisecondes)
{
    struct Cas
    {
        double secondes;
        const char* attendu;
    };
    // Rounding goes towards the past even before 1970: -0.001 is one millisecond before the epoch,
    // hence 23:59:59.999 on the previous day.
    const Cas cas[] = {
        {0, "1970-01-01T00:00:00.000Z"},
        {1796593625.12, "2026-12-06T21:47:05.120Z"},
        {1796593625.1239, "2026-12-06T21:47:05.123Z"}, // floor, never rounded up to .124
        {1796593625.9999, "2026-12-06T21:47:05.999Z"},
        {951782400, "2000-02-29T00:00:00.000Z"},
        {-0.001, "1969-12-31T23:59:59.999Z"},
        {-86400.5, "1969-12-30T23:59:59.500Z"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.attendu);
        EXPECT_EQ(Iso8601::ecrire(Instant{c.secondes}), c.attendu);
    }
}

TEST(Iso8601, UneDateLueSEcritALIdentique)
{
    // The fixed seed gives the same sequence on each run, so a failure can be reproduced.
    std::mt19937_64 hasard(7);
    std::uniform_int_distribution<std::int64_t> millisecondes(0, 4'102'444'800'000); // 1970 to 2100
    for (int i = 0; i < 100000; ++i) {
        // Most thousandths have no exact binary form, so a careless floor when writing could lose
        // a millisecond. Comparing both the text and the double catches a drift in either
        // direction.
        double s = static_cast<double>(millisecondes(hasard)) / 1000.0;
        std::string texte = Iso8601::ecrire(Instant{s});
        auto relu = Iso8601::lire(texte);
        ASSERT_TRUE(relu) << texte;
        ASSERT_EQ(Iso8601::ecrire(*relu), texte);
        ASSERT_EQ(relu->secondes, s) << texte;
    }
}

TEST(Iso8601, RefuseToutAutreForme)
{
    const char* refus[] = {
        "",
        "2026-12-06T21:47:05Z",      // no fraction
        "2026-12-06T21:47:05.12Z",   // two digits
        "2026-12-06T21:47:05.1200Z", // four digits
        "2026-12-06 21:47:05.120Z",
        "2026-12-06T21:47:05.120",
        "2026-12-06T21:47:05.120+01:00",
        "2026-13-06T21:47:05.120Z",
        "2026-02-29T21:47:05.120Z", // not a leap year
        "2026-12-06T24:00:00.000Z",
        "2026-12-06T21:60:05.120Z",
        "2026-12-06T21:47:60.120Z",
        "2026-12-0xT21:47:05.120Z",
        "+026-12-06T21:47:05.120Z",
    };
    for (const char* texte : refus)
        EXPECT_FALSE(Iso8601::lire(texte)) << texte;
    EXPECT_TRUE(Iso8601::lire("2024-02-29T00:00:00.000Z"));
}

TEST(Uuid, SEcritEnMajusculesEtSeLitDansLesDeuxCasses)
{
    auto lu = Fondation::Uuid::lire("6ba7b810-9dad-11d1-80b4-00c04fd430c8");
    ASSERT_TRUE(lu);
    EXPECT_EQ(lu->texte(), "6BA7B810-9DAD-11D1-80B4-00C04FD430C8");
    EXPECT_EQ(Fondation::Uuid::lire(lu->texte()), lu);

    // The third entry has the right length of 36 but lacks the first hyphen, so counting
    // characters is not enough. The others are one digit short, hold a `g`, wear braces or use an
    // underscore.
    const char* refus[] = {"",
                           "6ba7b810-9dad-11d1-80b4-00c04fd430c",
                           "6ba7b8109dad-11d1-80b4-00c04fd430c8a",
                           "6ba7b810-9dad-11d1-80b4-00c04fd430cg",
                           "{6ba7b810-9dad-11d1-80b4-00c04fd430c8}",
                           "6ba7b810-9dad-11d1-80b4_00c04fd430c8"};
    for (const char* texte : refus)
        EXPECT_FALSE(Fondation::Uuid::lire(texte)) << texte;
}

TEST(Uuid, LesIdentifiantsAleatoiresSontDeVersionQuatreEtDistincts)
{
    auto a = Fondation::Uuid::aleatoire();
    auto b = Fondation::Uuid::aleatoire();
    EXPECT_NE(a, b);
    // Position 14 opens the third group and holds the version. Position 19 opens the fourth, whose
    // top two bits are fixed at 10, leaving only 8, 9, A or B.
    EXPECT_EQ(a.texte()[14], '4');
    EXPECT_NE(std::string("89AB").find(a.texte()[19]), std::string::npos);
}
