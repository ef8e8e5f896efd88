#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

/// The one reader of audio files, for the ambience loader and the analysis: one way to open a file (regular
/// files only, never waiting on a named pipe), to take its first two channels as 32-bit floats, and to report
/// what goes wrong. Runs off the render thread.
namespace Sons::DecodeurAudio {

/// A whole file, as decoded.
struct Decodage
{
    std::vector<float> gauche;
    /// The left channel again for a mono file; channels beyond the second are ignored.
    std::vector<float> droite;
    /// The file's own sample rate, in Hz.
    double frequence = 0;
    /// Set when decoding broke off before the end of the file: the French clause of the error (without a final
    /// full stop). What was decoded before it is kept; each caller decides whether that is enough. A file that
    /// simply ends early (cut short) is no error.
    std::optional<std::string> interruption;
};

/// Decodes every frame of an audio file (any format the system's libsndfile knows). A file that cannot be
/// opened, is not a regular file, has no channel or cannot be decoded throws `ErreurFichierAudio` (`lecture`,
/// with a French detail); one too large to be held in memory throws `ErreurChargement::illisible`.
Decodage decoder(const std::filesystem::path& chemin);

} // namespace Sons::DecodeurAudio
