#pragma once

#include "Sons/TamponPCM.hpp"

#include <filesystem>
#include <span>

/// Writing 32-bit float audio to an integer linear-PCM file.
///
/// The container follows from the file's extension, in any case: "wav", "aif" or "aiff", "caf", "flac". Bit
/// depths 8, 16, 24 and 32 (FLAC: up to 24). Samples beyond ±1 are clipped, never wrapped. Any failure throws
/// `ErreurFichierAudio` with a French description; nothing is ever dropped silently. The format is checked before
/// anything is touched; a file at the path is then replaced, and a write that fails midway removes the partial
/// file.
namespace Sons::EcritureAudio {

/// Writes the first `longueur` frames of every channel of the buffer at its rate (a whole number of hertz).
void ecrire(const TamponPCM& tampon, const std::filesystem::path& chemin, int bits);

/// Writes `gauche` and `droite` as a stereo file at `frequence` Hz. The file holds as many frames as `gauche`
/// (at most 2^32 − 1); a longer right channel is cut to that length, a shorter one is completed with silence
/// (never read past its end).
void ecrire(std::span<const float> gauche, std::span<const float> droite, double frequence,
            const std::filesystem::path& chemin, int bits);

} // namespace Sons::EcritureAudio
