#pragma once

#include <algorithm>
#include <cstdint>

namespace Zidedevovozez {

/// The values a whole-number setting can be given, and the step by which the settings tab moves it.
struct BornesEntieres
{
    std::int64_t minimum;
    std::int64_t maximum;
    std::int64_t pas;

    /// `valeur` brought within the bounds (never rounded to a step).
    constexpr std::int64_t borner(std::int64_t valeur) const { return std::clamp(valeur, minimum, maximum); }
};

} // namespace Zidedevovozez
