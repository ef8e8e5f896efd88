#pragma once

#include <filesystem>

namespace Fondation {

/// Where the application keeps its files. Every path is absolute; none of these functions creates anything.

/// The user's data folder of the application: `$XDG_DATA_HOME/Zidedevovozez` when that variable holds an absolute
/// path, else `~/.local/share/Zidedevovozez`. The journal lives there.
std::filesystem::path dossierDonnees();

/// The user's settings folder of the application: `$XDG_CONFIG_HOME/Zidedevovozez` when that variable holds an
/// absolute path, else `~/.config/Zidedevovozez`. The preferences and the user's shortcut scripts live there.
std::filesystem::path dossierConfiguration();

/// The folder of the resources that ship with the application (fonts, icons, string tables, sounds): the
/// folder named by `$ZIDEDEVOVOZEZ_RESSOURCES` when it is set and not empty; else `resources` beside the
/// executable; else `share/zidedevovozez/resources` under the installation prefix (the executable's folder
/// being `<prefix>/bin`); else the build tree's `resources` folder. Empty when none of them exists.
std::filesystem::path dossierRessources();

/// The system's temporary folder: `$TMPDIR` when it names a folder, else `/tmp` (never fails, unlike the standard
/// call, which throws when `$TMPDIR` names a folder that does not exist).
std::filesystem::path dossierTemporaire();

/// The folder that holds the running executable (read from /proc/self/exe); empty if it cannot be read.
std::filesystem::path dossierExecutable();

} // namespace Fondation
