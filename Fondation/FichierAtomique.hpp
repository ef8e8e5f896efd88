#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

namespace Fondation {

/// Writes `contenu` to `chemin` so that a reader sees either the old file or the whole new one, even after a
/// crash: a temporary file in the same folder (".<nom>.<16 hexadecimal digits>.tmp", a name drawn again while a
/// file has it, such as a temporary that a killed writer left), fsync, rename over the target, fsync of the folder. The
/// file is the user's alone (0600), whatever the target's mode was. The folder must exist. Returns an empty error code
/// on success.
std::error_code ecrireFichierAtomique(const std::filesystem::path& chemin, std::string_view contenu);

/// Whether `nom` is the name of a temporary file of `ecrireFichierAtomique`.
bool estNomTemporaire(std::string_view nom);

/// Removes the temporary files that `ecrireFichierAtomique` left in `dossier` when the process writing them was
/// killed: regular files of its name pattern only, last modified more than `age` ago (a write in progress is
/// never that old). Anything else, and any error, is left alone. Returns how many were removed.
std::size_t retirerTemporairesAbandonnes(const std::filesystem::path& dossier,
                                         std::chrono::seconds age = std::chrono::minutes(1));

/// Creates `dossier` and any missing folder above it for the user alone (0700): the data and settings folders
/// hold the user's thoughts and habits. Folders that exist are left as they are. Returns an empty error code
/// when `dossier` is a folder in the end.
std::error_code creerDossierPrive(const std::filesystem::path& dossier);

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
