#pragma once

#include <cstdint>

namespace Sons {

/// The record of one one-shot start, kept by a `SourceAmbiance` whose journal is switched on (tests only).
struct Declenchement
{
    /// Frames rendered through the one-shot stage since the source was built, when the start happened.
    std::int64_t echantillon = 0;
    /// Which one-shot.
    std::int64_t index = 0;
    float gain = 1;
    float panoramique = 0;

    friend bool operator==(const Declenchement&, const Declenchement&) = default;
};

} // namespace Sons
