#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

namespace Fondation {

/// Writes `contenu` to `chemin` so that a reader sees either the old file or the whole new one, even after a
/// crash: a temporary file in the same folder, fsync, rename over the target, fsync of the folder.
/// The folder must exist. Returns an empty error code on success.
std::error_code ecrireFichierAtomique(const std::filesystem::path& chemin, std::string_view contenu);

/// Reads a whole regular file into `contenu`, of at most `tailleMaximale` bytes. Returns an empty error code on
/// success. Never waits and never reads without end: a named pipe, a device or a socket (also behind a link)
/// gives `erreurPasUnFichierOrdinaire()`, a folder `std::errc::is_a_directory`, a larger file
/// `std::errc::file_too_large`.
std::error_code lireFichier(const std::filesystem::path& chemin, std::string& contenu,
                            std::size_t tailleMaximale = std::numeric_limits<std::size_t>::max());

/// What `lireFichier` gives for something that is not a regular file ("Ce n'est pas un fichier ordinaire").
std::error_code erreurPasUnFichierOrdinaire();

/// A short French description of a system error, for messages shown to the user
/// ("Aucun fichier ou dossier de ce nom", "Plus de place sur le disque"...).
std::string descriptionErreur(std::error_code erreur);

} // namespace Fondation
