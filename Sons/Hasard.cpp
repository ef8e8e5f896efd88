#include "Sons/Hasard.hpp"

namespace Sons {

namespace {

std::uint64_t melanger(std::uint64_t z) noexcept
{
    z ^= z >> 30;
    z *= 0xBF58476D1CE4E5B9ull;
    z ^= z >> 27;
    z *= 0x94D049BB133111EBull;
    z ^= z >> 31;
    return z;
}

} // namespace

Hasard::Hasard(std::uint64_t graine) noexcept
{
    // The first two SplitMix64 outputs: the state advances by the golden-ratio increment before each mix.
    const std::uint64_t z1 = melanger(graine + 0x9E3779B97F4A7C15ull);
    const std::uint64_t z2 = melanger(graine + 0x3C6EF372FE94F82Aull);
    s0 = static_cast<std::uint32_t>(z1);
    s1 = static_cast<std::uint32_t>(z1 >> 32);
    s2 = static_cast<std::uint32_t>(z2);
    s3 = static_cast<std::uint32_t>(z2 >> 32);
    if ((s0 | s1 | s2 | s3) == 0) s0 = 1; // xoshiro never leaves the all-zero state
}

} // namespace Sons
