#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace Fondation {

/// Writes `contenu` to `chemin` so that a reader sees either the old file or the whole new one, even after a
/// crash: a temporary file in the same folder, fsync, rename over the target, fsync of the folder.
/// The folder must exist. Returns an empty error code on success.
std::error_code ecrireFichierAtomique(const std::filesystem::path& chemin, std::string_view contenu);

/// Reads a whole file into `contenu`. Returns an empty error code on success.
std::error_code lireFichier(const std::filesystem::path& chemin, std::string& contenu);

/// A short French description of a system error, for messages shown to the user
/// ("Aucun fichier ou dossier de ce nom", "Plus de place sur le disque"...).
std::string descriptionErreur(std::error_code erreur);

} // namespace Fondation
