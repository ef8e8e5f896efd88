#pragma once

#include <cstddef>

/// Module-wide audio constants of the sound engine.
namespace Sons {

/// The one sample rate of the whole engine, in Hz.
inline constexpr double frequence = 48000.0;

/// Loudness target for levelling ambiences, in LUFS.
inline constexpr double sonieCible = -23.0;

/// How the engine's audio is laid out: 32-bit float samples, one array per channel (planar).
struct FormatAudio
{
    double frequence = 0;
    std::size_t canaux = 0;
    /// Always false for the engine's own format: each channel is its own array of floats.
    bool entrelace = false;

    friend bool operator==(const FormatAudio&, const FormatAudio&) = default;
};

/// The engine's format: 48000 Hz, stereo, 32-bit float, non-interleaved.
inline constexpr FormatAudio format{frequence, 2, false};

} // namespace Sons
