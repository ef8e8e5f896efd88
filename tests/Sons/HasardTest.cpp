/*
 * Compares the engine's random generator, word by word, with a second implementation kept in this
 * file. `reference` expands a 64-bit seed through `SplitMix64` into the four words of
 * `Xoshiro128EtoileEtoile`, and the tests step both sides in parallel, so each call must use up
 * the same number of words. The reference is itself checked against published values first. The
 * later tests cover the conversions to floating point and the use with a standard distribution.
 */
#include "Sons/Hasard.hpp"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>

using Sons::Hasard;

namespace {

// Reference generators written from their published definitions, as plain loops over arrays, to check the
// engine's generator against something other than itself.

struct SplitMix64
{
    std::uint64_t x;
    std::uint64_t next()
    {
        // The state moves before it is mixed, so a seed of 0 does not give 0. Unsigned overflow
        // wraps modulo 2^64, as the algorithm needs.
        std::uint64_t z = (x += 0x9e3779b97f4a7c15);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
        z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
        return z ^ (z >> 31);
    }
};

struct Xoshiro128EtoileEtoile
{
    std::array<std::uint32_t, 4> s;
    // `k` must lie between 1 and 31: with 0 the right shift would be by 32, which is undefined.
    static std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    std::uint32_t next()
    {
        const std::uint32_t result = rotl(s[1] * 5, 7) * 9;
        // The result and `t` are taken from `s[1]` before the lines below change it. Their order
        // counts: `s[1]` takes in an `s[2]` already mixed with `s[0]`.
        const std::uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotl(s[3], 11);
        return result;
    }
};

Xoshiro128EtoileEtoile reference(std::uint64_t graine)
{
    SplitMix64 sm{graine};
    const std::uint64_t a = sm.next();
    const std::uint64_t b = sm.next();
    // The low half comes first: 0xe220a8397b1dcdaf gives 7b1dcdaf, then e220a839.
    return {{static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32), static_cast<std::uint32_t>(b),
             static_cast<std::uint32_t>(b >> 32)}};
}

} // namespace

TEST(Hasard, LaReferenceSplitMix64DonneSesValeursPubliees)
{
    // The first outputs of SplitMix64 seeded with 0, as published with the algorithm.
    SplitMix64 sm{0};
    EXPECT_EQ(sm.next(), 0xe220a8397b1dcdafull);
    EXPECT_EQ(sm.next(), 0x6e789e6aa1b965f4ull);
    EXPECT_EQ(sm.next(), 0x06c45d188009454full);
}

TEST(Hasard, MotsDesGrainesZeroEtQuaranteDeux)
{
    for (const std::uint64_t graine : {std::uint64_t{0}, std::uint64_t{42}, ~std::uint64_t{0}}) {
        SCOPED_TRACE(graine);
        Hasard h(graine);
        Xoshiro128EtoileEtoile ref = reference(graine);
        // Comparing the state before the words tells a seeding error from a stepping error.
        EXPECT_EQ(h.s0, ref.s[0]);
        EXPECT_EQ(h.s1, ref.s[1]);
        EXPECT_EQ(h.s2, ref.s[2]);
        EXPECT_EQ(h.s3, ref.s[3]);
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(h.suivant32(), ref.next()) << "mot " << i;
    }
    // The seed-0 state from the published SplitMix64 outputs above.
    const Hasard zero(0);
    EXPECT_EQ(zero.s0, 0x7b1dcdafu);
    EXPECT_EQ(zero.s1, 0xe220a839u);
    EXPECT_EQ(zero.s2, 0xa1b965f4u);
    EXPECT_EQ(zero.s3, 0x6e789e6au);
}

TEST(Hasard, Next64AssembleDeuxPas)
{
    Hasard h(42);
    Xoshiro128EtoileEtoile ref = reference(42);
    for (int i = 0; i < 100; ++i) {
        // Two statements, because the operands of `|` may be evaluated in either order; the first
        // word is the high half.
        const std::uint64_t haut = ref.next();
        const std::uint64_t bas = ref.next();
        ASSERT_EQ(h.next(), (haut << 32) | bas);
    }
}

TEST(Hasard, UnitaireEtUniforme)
{
    Hasard h(42);
    Xoshiro128EtoileEtoile ref = reference(42);
    for (int i = 0; i < 1000; ++i) {
        const std::uint32_t mot = ref.next();
        const float u = h.unitaire();
        // The top 24 bits over 2^24 fit a float exactly, so nothing is rounded.
        ASSERT_EQ(u, static_cast<float>(mot >> 8) / 16777216.0f);
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
    }
    Hasard a(7);
    Hasard b(7);
    for (int i = 0; i < 100; ++i) {
        const double u = static_cast<double>(a.unitaire());
        ASSERT_EQ(b.uniforme(8.0, 20.0), 8.0 + 12.0 * u);
    }
}

TEST(Hasard, UnitaireNAtteintJamaisUn)
{
    // A state whose next word is 0xFFFFFFFF: result = rotl(s1 * 5, 7) * 9, solved for s1 with modular inverses.
    auto inverse = [](std::uint32_t a) {
        // An odd number is its own inverse modulo 8, so 3 bits are right at the start; the rounds
        // double that to 6, 12, 24, then 48.
        std::uint32_t x = a; // Newton's iteration for the inverse modulo 2^32 of an odd number
        for (int i = 0; i < 5; ++i)
            x *= 2 - a * x;
        return x;
    };
    const std::uint32_t apresRotation = 0xFFFFFFFFu * inverse(9);
    const std::uint32_t avantRotation = (apresRotation >> 7) | (apresRotation << 25);
    Hasard h(0);
    h.s1 = avantRotation * inverse(5);
    // Drawn from a copy, so that `h` still has this word to give to `unitaire`.
    EXPECT_EQ(Hasard(h).suivant32(), 0xFFFFFFFFu);
    const float u = h.unitaire();
    EXPECT_EQ(u, 1.0f - 0x1p-24f);
    EXPECT_LT(u, 1.0f);
}

TEST(Hasard, GenerateurStandard)
{
    Hasard h(3);
    std::uniform_int_distribution<int> de(1, 6);
    // Seven slots let a face be its own index; slot 0 stays unused.
    std::array<int, 7> vus{};
    for (int i = 0; i < 600; ++i)
        ++vus[static_cast<std::size_t>(de(h))];
    for (int face = 1; face <= 6; ++face)
        EXPECT_GT(vus[static_cast<std::size_t>(face)], 50) << face;
}
