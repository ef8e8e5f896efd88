#pragma once

#include "Sons/TamponStereo.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

/// The steps that turn an audio file into a buffer ready to play: decoding (libsndfile), conversion to the
/// engine's rate (libsoxr), silence trimming, the loop seam of layers and the edge fades of one-shots.
///
/// Plain functions over values; they run on a loading thread, never on the render thread. Failures are thrown as
/// `ErreurChargement` naming the file.
namespace Sons::ChargeurAudio {

/// Frames per step of the conversion.
inline constexpr std::size_t tailleLecture = 65536;

/// Decodes a whole file as two channels of 32-bit floats at `frequence`: a mono file gives the same samples on
/// both channels, channels beyond the second are ignored, a file at another rate is resampled. A read error in
/// the middle of a file ends reading quietly (what was read is kept). Samples that are not numbers read as 0,
/// those beyond ±16 as ±16.
/// Throws `illisible` (cannot be opened or decoded, more than 8 channels, longer than 10 minutes), `silencieux`
/// (no frame at all) or `conversionImpossible` (a rate outside 8 to 384 kHz).
TamponPartage lire(const std::filesystem::path& fichier, double frequence);

/// Converts two channels from rate `de` to rate `vers` with a very-high-quality resampler; the result holds
/// round(n × vers / de) frames, at least one (else `conversionImpossible`). `nom` names the file in a
/// `conversionImpossible` failure.
TamponPartage reechantillonner(const std::vector<float>& gauche, const std::vector<float>& droite, double de,
                               double vers, const std::string& nom);

/// The level at or below which a sample counts as silence: 0.3 × the buffer's RMS, at most 0.001 and at least
/// 1e-5 (1e-5 for an empty buffer).
float seuilSilence(const TamponStereo& tampon);

/// The buffer without its leading and trailing silent frames (a frame is audible when either channel exceeds
/// the threshold). The same buffer, not a copy, when nothing is cut; none when no frame is audible.
std::optional<TamponPartage> rognerSilence(const TamponPartage& tampon);

/// How a buffer's end meets its start when it loops.
struct MesureRaccord
{
    /// The jump from the last frame to the first, against the usual step between neighbouring frames near the
    /// ends (the larger of the two channels).
    float saut = 0;
    /// dB, the level of the last 100 ms against the first 100 ms.
    double ecart = 0;
    /// dB, large when the buffer fades in at its start or out at its end (100 ms against the 2 ms at the edge).
    double creux = 0;
};

/// The seam measures of a buffer of at least two frames.
MesureRaccord mesurerRaccord(const TamponStereo& tampon, double frequence);

struct Raccord
{
    TamponPartage tampon;
    /// Whether the end was crossfaded onto the start.
    bool raccorde = false;
};

/// Makes a layer loop without a jump. A clean seam (`saut` < 4, |`ecart`| < 3 dB, `creux` < 6 dB), or a buffer
/// of fewer than 17 frames, is kept as it is; otherwise its last F frames (`fondu` seconds, at least 2 frames,
/// at most a quarter of the buffer) are folded onto its start with an equal-power crossfade, so that the
/// result is F frames shorter and its end flows into its start.
Raccord raccorder(const TamponPartage& tampon, double fondu, double frequence);

/// Fades a one-shot in and out over `duree` seconds at each end (at most half its length each) with a raised
/// cosine, so that it neither clicks in nor out. The first and last frames become 0.
TamponPartage adoucirBords(const TamponPartage& tampon, double duree, double frequence);

/// Loudness of a stereo buffer in LUFS: the K-weighted mean square of each channel, summed, with no gating.
double sonie(const TamponStereo& tampon, double frequence);

} // namespace Sons::ChargeurAudio
