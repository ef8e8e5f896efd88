#pragma once

#include "Sons/Sons.hpp"

#include <cstddef>
#include <optional>
#include <vector>

namespace Sons {

/// A buffer of planar 32-bit float audio: `capacite` frames of room per channel, of which the first `longueur`
/// are in use. What the offline render returns and what the audio writer takes.
struct TamponPCM
{
    double frequence = Sons::frequence;
    /// Frames each channel can hold.
    std::size_t capacite = 0;
    /// Frames in use (at most `capacite`).
    std::size_t longueur = 0;
    /// One array of `capacite` samples per channel.
    std::vector<std::vector<float>> canaux;

    /// A zeroed buffer of `canaux` channels with room for `capacite` frames, length 0; nothing when the memory
    /// cannot be had.
    static std::optional<TamponPCM> creer(double frequence, std::size_t canaux, std::size_t capacite);
    /// The same in the engine's format (48000 Hz, stereo).
    static std::optional<TamponPCM> creer(std::size_t capacite)
    {
        return creer(format.frequence, format.canaux, capacite);
    }

    std::size_t nombreCanaux() const { return canaux.size(); }
    FormatAudio formatAudio() const { return {frequence, canaux.size(), false}; }
};

} // namespace Sons
