/*
 * Checks how random 64-bit words become a value in a range. reduireSansBiais turns words into a
 * draw from 0 to borneTirage inclusive, and valeurTiree maps such a draw onto lo to hi. Both are
 * pinned by exact cases, while the system's source is judged by statistics over 20000 draws.
 */
#include "Zidedevovozez/Mascotte/Aleatoire.hpp"

#include <cstdint>
#include <deque>
#include <gtest/gtest.h>
#include <string>

using Zidedevovozez::borneTirage;

TEST(Aleatoire, ValeurTireeCouvreLIntervalleFerme)
{
    struct Cas
    {
        std::uint64_t r;
        double lo;
        double hi;
        double attendu;
    };
    // A quarter of the bound over 2.5 to 5.5 gives 2.5 + 0.25 * 3 = 3.25. A draw past the bound is
    // held at the high end.
    const Cas cas[] = {
        {0, 180, 320, 180},
        {borneTirage / 2, 180, 320, 250},
        {borneTirage / 4, 2.5, 5.5, 3.25},
        {borneTirage, 2.2, 4.5, 4.5},
        {borneTirage, 0.1, 0.7, 0.7}, // exactly the high end, whatever the rounding of lo + (hi - lo)
        {borneTirage + 12345, 2.2, 4.5, 4.5},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE("r = " + std::to_string(c.r));
        EXPECT_EQ(Zidedevovozez::valeurTiree(c.r, c.lo, c.hi), c.attendu);
    }
}

TEST(Aleatoire, ReductionParRejet)
{
    struct Cas
    {
        const char* nom;
        std::deque<std::uint64_t> mots;
        std::uint64_t attendu;
        std::size_t restants;
    };
    // The draw is the word shifted right by 10. In the last case the first two words exceed the
    // bound, the third gives 9, and the fourth stays unread.
    const Cas cas[] = {
        {"haut de 54 bits", {std::uint64_t{5} << 10}, 5, 0},
        {"bits bas ignorés", {(std::uint64_t{7} << 10) | 1023}, 7, 0},
        {"la borne elle-même", {borneTirage << 10}, borneTirage, 0},
        {"au-delà rejeté", {(borneTirage + 1) << 10, ~std::uint64_t{0}, std::uint64_t{9} << 10, 1}, 9, 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Consumed word by word, so its final size tells how many words were drawn.
        std::deque<std::uint64_t> mots = c.mots;
        const std::uint64_t r = Zidedevovozez::reduireSansBiais([&] {
            const std::uint64_t m = mots.front();
            mots.pop_front();
            return m;
        });
        EXPECT_EQ(r, c.attendu);
        EXPECT_EQ(mots.size(), c.restants);
    }
}

TEST(Aleatoire, SourceDuSysteme)
{
    const Zidedevovozez::SourceAleatoire a = Zidedevovozez::sourceAleatoireSysteme();
    const Zidedevovozez::SourceAleatoire b = Zidedevovozez::sourceAleatoireSysteme();
    constexpr int n = 20000;
    double somme = 0;
    int basse = 0;
    for (int i = 0; i < n; ++i) {
        const std::uint64_t r = a();
        ASSERT_LE(r, borneTirage);
        somme += static_cast<double>(r);
        basse += r < borneTirage / 4;
    }
    // Uniform: the mean within 7 standard deviations of the middle, a quarter of the draws in the first quarter.
    EXPECT_NEAR(somme / n / static_cast<double>(borneTirage), 0.5, 7 * 0.2887 / 141.4);
    // The deviation is sqrt(20000 * 0.25 * 0.75), about 61.2, so the count may stray some 428 from
    // 5000.
    EXPECT_NEAR(basse, n / 4, 7 * 61.2);
    // Seeded apart, and a copy goes on with the same generator instead of replaying it.
    EXPECT_NE(a(), b());
    const Zidedevovozez::SourceAleatoire copie = a;
    const std::uint64_t suivant = copie();
    EXPECT_NE(a(), suivant);
}
