#pragma once

#include "Sons/DescriptionAmbiance.hpp"
#include "Sons/TamponStereo.hpp"

#include <filesystem>
#include <vector>

namespace Sons {

/// An ambience ready to play: every file decoded at 48 kHz, trimmed, levelled and, for layers, looping
/// seamlessly. Holds only memory, so the render thread never touches a file. Never modified once built; its
/// buffers are shared read-only with the sources that play them.
struct AmbianceChargee
{
    /// The description it was built from.
    DescriptionAmbiance description;
    /// One buffer per layer, in the description's order, scaled to its final mixing gain.
    std::vector<TamponPartage> couches;
    /// One buffer per one-shot, in the description's order, scaled to its loudness.
    std::vector<TamponPartage> ponctuels;
    /// The layers whose loop seam was crossfaded, in layer order (for display or diagnosis).
    std::vector<std::filesystem::path> couchesRaccordees;

    /// Each layer's length in seconds, in layer order.
    std::vector<double> durees() const;
};

} // namespace Sons
