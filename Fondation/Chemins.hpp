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

/// The user's cache folder of the application: `$XDG_CACHE_HOME/Zidedevovozez` when that variable holds an absolute
/// path, else `~/.cache/Zidedevovozez`. What lives there can be lost without harm.
std::filesystem::path dossierCache();

/// The folder of the resources that ship with the application (fonts, icons, string tables, sounds): the
/// folder named by `$ZIDEDEVOVOZEZ_RESSOURCES` when it is set and not empty, else `ressourcesDeLExecutable` of the
/// running executable's folder. Empty when there is none.
std::filesystem::path dossierRessources();

/// The system's temporary folder: `$TMPDIR` when it names a folder, else `/tmp` (never fails, unlike the standard
/// call, which throws when `$TMPDIR` names a folder that does not exist).
std::filesystem::path dossierTemporaire();

/// The resources of an executable that lives in `dossier`, found from it alone: `../share/zidedevovozez/resources`
/// for an installed one (in `<prefix>/bin`); else, for a program of a build tree, wherever in it, the build tree's own
/// `resources`: the nearest one above `dossier` that the build marked as a complete copy. Empty when there is
/// none: an installed copy that lost its resources never borrows those of a build tree elsewhere.
std::filesystem::path ressourcesDeLExecutable(const std::filesystem::path& dossier);

/// The folder that holds the running executable (read from /proc/self/exe); empty if it cannot be read.
std::filesystem::path dossierExecutable();

} // namespace Fondation
