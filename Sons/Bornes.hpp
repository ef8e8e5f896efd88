#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <optional>

/// Clamps shared by the stages of the sound engine. Real-time safe: no allocation, no exception.
namespace Sons {

/// `x` within 0...1; a value that is not a number, or infinite, gives 0 (one NaN would stick in a smoother for
/// good, and an infinite gain would turn the whole mix into NaN).
template <std::floating_point T> T borne01(T x) noexcept
{
    return std::isfinite(x) ? std::clamp(x, T(0), T(1)) : T(0);
}

/// How a duration becomes a whole number of frames.
enum class Arrondi
{
    versZero,   ///< the frames that fit entirely in the duration
    auPlusPres, ///< the nearest whole number of frames
};

/// The frames in `secondes` at `frequence` Hz, rounded as `arrondi` says and held within [minimum, maximum]; a
/// count that is not a number gives `minimum`.
template <std::integral N>
N enImages(double secondes, double frequence, N minimum, N maximum, Arrondi arrondi = Arrondi::versZero) noexcept
{
    const double exactes = secondes * frequence;
    const double images = arrondi == Arrondi::versZero ? std::trunc(exactes) : std::round(exactes);
    if (!(images >= static_cast<double>(minimum))) return std::min(minimum, maximum);
    // Compared as doubles: a maximum near the type's top would not survive the way back.
    if (images >= static_cast<double>(maximum)) return maximum;
    return static_cast<N>(images);
}

/// The same count, but nothing when it is not a number or falls outside [minimum, maximum].
template <std::integral N>
std::optional<N> imagesDans(double secondes, double frequence, N minimum, N maximum,
                            Arrondi arrondi = Arrondi::versZero) noexcept
{
    const double exactes = secondes * frequence;
    const double images = arrondi == Arrondi::versZero ? std::trunc(exactes) : std::round(exactes);
    if (!(images >= static_cast<double>(minimum) && images <= static_cast<double>(maximum))) return std::nullopt;
    return enImages(secondes, frequence, minimum, maximum, arrondi);
}

} // namespace Sons
