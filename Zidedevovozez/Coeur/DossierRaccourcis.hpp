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

/// Creates `dossier` if needed and puts each shipped shortcut of `source` into it, executable, unless an entry of
/// that name is already there: a file of that name, even an empty one or a broken link, is the user's own and is
/// never replaced, nor written through. A shortcut appears whole or not at all. Returns the names put in place,
/// in order. Failures are quiet.
std::vector<std::string> poserLivres(const std::filesystem::path& dossier, const std::filesystem::path& source);

} // namespace DossierRaccourcis

/// The user's shortcuts folder, created and seeded with the shipped shortcuts when it is empty (the settings open
/// it for the user).
std::filesystem::path ouvrirDossierRaccourcis();

/// Puts the shipped shortcuts the user's shortcuts folder lacks in place (`DossierRaccourcis::poserLivres`), so that
/// "Couper les notifications" works from its first session; nothing without the shipped resources.
void poserRaccourcisLivres();

} // namespace Zidedevovozez
