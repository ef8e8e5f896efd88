#pragma once

#include "Sons/Mesures.hpp"
#include "Sons/TamponPCM.hpp"

#include <cstddef>
#include <filesystem>
#include <span>
#include <vector>

/// Measurements of stereo audio held in memory, and the reading of a whole audio file into two channels.
///
/// Everything here runs off the render thread, on whole signals, and never fails: silence and empty channels
/// give the floors (−240 dB, −240.691 LUFS) and a signal too short for a spectrum gives a slope that is not a
/// number. Only `lire` throws.
namespace Sons::AnalyseAudio {

/// The mean square of one channel after K-weighting (computed for `frequence`), over the whole channel and
/// from zero filter state; 0 for an empty channel. The ambience loader levels its files with it.
double moyenneK(std::span<const float> canal, double frequence);

/// Loudness in LUFS without gating: −0.691 + 10 × log10(max(kG + kD, 1e-24)), k the K-weighted mean squares.
double sonie(std::span<const float> gauche, std::span<const float> droite, double frequence);

/// Duration, RMS, peak, loudness, spectral slope (left channel, 100 to 8000 Hz), invalid and clipped samples
/// and left/right correlation.
Mesures mesurer(std::span<const float> gauche, std::span<const float> droite, double frequence);

/// 10 × log10(max(mean square, 1e-24)) of the samples; −240 for none.
double niveau(std::span<const float> echantillons);

/// The averaged power spectrum of a channel: frames of n = 2^round(log2 taille) samples, overlapping by half,
/// under a periodic Hann window; element k is the mean |X(k)|² of the plain (unscaled) real DFT, for k from 1
/// to n/2 − 1, and element 0 is left at 0. Empty when the channel holds fewer than n samples.
std::vector<double> spectre(std::span<const float> canal, std::size_t taille);

/// The slope in dB per octave of the least-squares line through the levels of the third-octave bands whose
/// centres lie between `de` and `a` Hz (spectrum of size 8192). Not a number without any band.
double pente(std::span<const float> canal, double frequence, double de, double a);

/// Σ g·d / √(Σ g² × Σ d²) over the shorter length, without removing the mean; 0 below two samples.
double correlation(std::span<const float> gauche, std::span<const float> droite);

/// A whole file read into two channels of 32-bit floats at its own rate.
struct Lecture
{
    std::vector<float> gauche;
    /// The left channel again for a mono file.
    std::vector<float> droite;
    double frequence = 0;
};

/// Two channels copied out of a buffer.
struct Canaux
{
    std::vector<float> gauche;
    std::vector<float> droite;
};

/// The first `longueur` frames of the buffer's channel 0 and channel 1 (channel 0 again for a mono buffer);
/// two empty arrays for a buffer without channels. Never reads past a channel's end.
Canaux canaux(const TamponPCM& tampon);

/// Reads every frame of an audio file (any format the system's decoder knows). A file that cannot be opened
/// or decoded throws `ErreurFichierAudio` (`lecture`); one too large to be held in memory throws
/// `ErreurChargement::illisible`.
Lecture lire(const std::filesystem::path& chemin);

} // namespace Sons::AnalyseAudio
