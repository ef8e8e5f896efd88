#pragma once

#include <cstdint>
#include <functional>

namespace Zidedevovozez {

/// 2⁵³: the mascot's draws are integers from 0 to this, both ends included.
inline constexpr std::uint64_t borneTirage = std::uint64_t{1} << 53;

/// Where the mascot draws its chance from (blinks, hops): each call gives an integer uniform over
/// 0…`borneTirage`, both ends included. Tests hand in a scripted one.
using SourceAleatoire = std::function<std::uint64_t()>;

/// The system's source: a 64-bit Mersenne twister seeded once, when the source is made, from the system's
/// entropy, whose words are brought to 0…2⁵³ by `reduireSansBiais`. Each source has a generator of its own.
SourceAleatoire sourceAleatoireSysteme();

/// An integer uniform over 0…2⁵³ from uniform 64-bit words: the top 54 bits of each word until one is at most
/// 2⁵³ (rejection keeps every value equally likely; about one word in two is kept).
std::uint64_t reduireSansBiais(const std::function<std::uint64_t()>& mots);

/// The value of the interval [lo, hi] that the draw `r` stands for: lo + (hi − lo) · r · 2⁻⁵³, and exactly hi when
/// r is 2⁵³ (or beyond, which a source never gives).
double valeurTiree(std::uint64_t r, double lo, double hi);

} // namespace Zidedevovozez
