#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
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

/// What a file's header says, before anything is decoded.
struct Entete
{
    double frequence = 0;
    int canaux = 0;
    /// The length the header announces (a damaged header may understate it).
    std::int64_t images = 0;
};

/// A caller's say on the header: throws to refuse the file before anything is decoded or allocated, or gives
/// the most frames it will take (decoding past them fails).
using Admission = std::function<std::size_t(const Entete&)>;

/// Decodes every frame of an audio file (any format the system's libsndfile knows), once `admettre` (when given)
/// has accepted its header. A file that cannot be opened, is not a regular file, has no channel, cannot be
/// decoded or holds more frames than admitted throws `ErreurFichierAudio` (`lecture`, with a French detail);
/// one too large to be held in memory throws `ErreurChargement::illisible`. Memory for reading stays small
/// whatever the number of channels.
Decodage decoder(const std::filesystem::path& chemin, const Admission& admettre = {});

} // namespace Sons::DecodeurAudio
