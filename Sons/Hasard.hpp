#pragma once

#include <cstdint>
#include <limits>

namespace Sons {

/// The seeded pseudo-random generator behind every random choice of the sound engine: xoshiro128**, seeded with
/// two outputs of SplitMix64. A plain value: copying it copies the sequence. Safe on the render thread (no
/// allocation, no call out).
///
/// It also meets the standard's uniform random bit generator requirements (64-bit results), so it can be handed
/// to `<random>` distributions and algorithms.
struct Hasard
{
    std::uint32_t s0 = 0;
    std::uint32_t s1 = 0;
    std::uint32_t s2 = 0;
    std::uint32_t s3 = 0;

    /// Seeds the four words from two SplitMix64 outputs of `graine`; never leaves the all-zero state.
    explicit Hasard(std::uint64_t graine) noexcept;

    /// One xoshiro128** step.
    std::uint32_t suivant32() noexcept
    {
        const std::uint32_t resultat = rotl(s1 * 5u, 7) * 9u;
        const std::uint32_t t = s1 << 9;
        s2 ^= s0;
        s3 ^= s1;
        s1 ^= s2;
        s0 ^= s3;
        s2 ^= t;
        s3 = rotl(s3, 11);
        return resultat;
    }

    /// Two steps: the first result in the high 32 bits, the second in the low 32 bits.
    std::uint64_t next() noexcept
    {
        const std::uint64_t haut = suivant32();
        return (haut << 32) | suivant32();
    }

    /// A float in [0, 1) with 24 significant bits, exactly (the largest value is 1 - 2^-24).
    float unitaire() noexcept { return static_cast<float>(suivant32() >> 8) * 0x1p-24f; }

    /// a + (b - a) x u, u being `unitaire()` widened to double.
    double uniforme(double a, double b) noexcept { return a + (b - a) * static_cast<double>(unitaire()); }

    // Uniform random bit generator interface.
    using result_type = std::uint64_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return std::numeric_limits<result_type>::max(); }
    result_type operator()() noexcept { return next(); }

    friend bool operator==(const Hasard&, const Hasard&) = default;

private:
    static constexpr std::uint32_t rotl(std::uint32_t x, int k) noexcept { return (x << k) | (x >> (32 - k)); }
};

} // namespace Sons
