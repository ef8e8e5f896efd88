#pragma once

#include <cstdint>
#include <string>

namespace Sons {

/// What `AnalyseAudio::mesurer` finds in a stereo signal. Levels have floors (−240 dB, −240.691 LUFS) so that
/// silence gives finite figures.
struct Mesures
{
    /// Seconds: the left channel's sample count over the sample rate.
    double duree = 0;
    /// dBFS: the mean square of both channels together.
    double rms = 0;
    /// dBFS: the largest magnitude of either channel.
    double crete = 0;
    /// LUFS: the K-weighted loudness over the whole signal, without gating.
    double sonie = 0;
    /// dB per octave: the spectral slope of the left channel between 100 and 8000 Hz; not a number when the
    /// signal is too short for one spectrum frame.
    double pente = 0;
    /// Samples of either channel that are infinite or not a number.
    std::int64_t invalides = 0;
    /// Samples of either channel whose magnitude is at least 0.9999.
    std::int64_t ecretes = 0;
    /// Left/right correlation, in −1...1.
    double correlation = 0;

    /// "12.00 s · RMS -23.1 dBFS · crête -8.2 dBFS · sonie -23.0 LUFS · pente -3.01 dB/oct · corrélation G/D
    /// 0.002 · invalides 0 · écrêtés 0", whatever the locale.
    std::string description() const;
};

} // namespace Sons
