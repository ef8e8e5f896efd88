#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Zidedevovozez {

/// The folder of the user's shortcuts: executable files run by the helper tool "zidedevovozez-raccourcis". The
/// application ships two of them, "Zidedevovozez début" and "Zidedevovozez fin", which switch the desktop's
/// do-not-disturb on and back to what it was.
namespace DossierRaccourcis {

/// The shipped shortcuts, in the resources' "raccourcis" folder.
inline constexpr std::string_view nomDebut = "Zidedevovozez début";
inline constexpr std::string_view nomFin = "Zidedevovozez fin";
/// Seconds a shortcut may run before the tool stops it.
inline constexpr double limiteExecution = 30.0;

/// "<settings folder>/raccourcis".
std::filesystem::path chemin();

/// Whether the tool may run a shortcut of that name: not empty, not "." or "..", no "/" (nothing outside the
/// folder), no NUL.
bool nomAccepte(std::string_view nom);

/// The names of the executable files of `dossier` (links followed), in byte order; hidden files and names that
/// cannot stand on one line are left out. An unreadable or missing folder has none.
std::vector<std::string> lister(const std::filesystem::path& dossier);

/// Creates `dossier` if needed and, when it is empty, copies the shipped shortcuts from `source` into it,
/// executable. Returns `dossier`. Failures are quiet: the folder is as far as it could be made.
std::filesystem::path ouvrir(const std::filesystem::path& dossier, const std::filesystem::path& source);

} // namespace DossierRaccourcis

/// The user's shortcuts folder, created and seeded with the shipped shortcuts when it is empty (the settings open
/// it for the user).
std::filesystem::path ouvrirDossierRaccourcis();

} // namespace Zidedevovozez
