#pragma once

#include "Sons/Hasard.hpp"
#include "Sons/ReglagesPonctuels.hpp"

#include <cstdint>
#include <optional>

namespace Sons {

/// Draws the one-shot starts of an ambience: which one-shot (never the one played last when there are two or
/// more), the wait before the following start, an attenuation and a stereo position.
///
/// A plain value advanced on the render thread: no allocation, no lock.
struct TirageDesPonctuels
{
    /// One drawn start.
    struct Tirage
    {
        /// Which one-shot.
        std::int64_t index = 0;
        /// Seconds to wait before the following start.
        double attente = 0;
        /// Linear gain, 1 or below when the settings' variation is not negative.
        float gain = 1;
        /// Stereo position, within [-1, 1) when the settings' width is within 0...1.
        float panoramique = 0;

        friend bool operator==(const Tirage&, const Tirage&) = default;
    };

    /// How many one-shots there are to choose from.
    std::int64_t nombre = 0;
    ReglagesPonctuels reglages;
    /// The scheduler's own generator.
    Hasard hasard;
    /// The index drawn last.
    std::optional<std::int64_t> dernier;

    TirageDesPonctuels(std::int64_t nombre, ReglagesPonctuels reglages, Hasard hasard);

    /// Advances the generator and returns the next start. Draws, in this order: the choice (only with two or
    /// more one-shots), the wait, the attenuation, the position.
    Tirage tirer();
};

} // namespace Sons
