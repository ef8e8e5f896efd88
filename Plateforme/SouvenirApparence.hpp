#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>

namespace Plateforme {

/// What the desktop last said of its appearance, kept from one launch to the next: the first windows show the
/// desktop's colours and motion at once, before its portal has answered (when it answers late, or a while after
/// login, when it is still starting). A value absent: the desktop had no opinion.
///
/// The file is a small JSON object, `{"reduireMouvements": false, "sombre": true}` (null for no opinion), in the
/// cache folder: losing it costs at most one change of colours on the next launch. Anything else found there is
/// ignored, never reported: the desktop's next answer writes it anew.
struct SouvenirApparence
{
    std::optional<bool> sombre;
    std::optional<bool> reduireMouvements;

    friend bool operator==(const SouvenirApparence&, const SouvenirApparence&) = default;

    /// The largest file read: a memory takes some fifty bytes.
    static constexpr std::size_t tailleMaximale = 4096;

    /// `apparence.json` in the application's cache folder.
    static std::filesystem::path fichierParDefaut();

    /// The memory kept in `fichier`; absent when the file is missing, larger than `tailleMaximale`, not JSON, or
    /// holds anything but an object whose two values are booleans or null.
    static std::optional<SouvenirApparence> lire(const std::filesystem::path& fichier);

    /// Writes the memory into `fichier` atomically, its folder made for the user alone when missing; whether it
    /// was written.
    bool ecrire(const std::filesystem::path& fichier) const;
};

} // namespace Plateforme
