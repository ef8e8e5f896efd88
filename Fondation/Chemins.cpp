/*
 * Works out folder paths from environment variables, the account database and the location of the
 * running binary. The three user folders share one chain: an absolute XDG variable, else a default
 * below the home folder. Resources take another route, an override variable or a search around the
 * executable, and a search that finds nothing gives an empty path.
 */
#include "Fondation/Chemins.hpp"

#include <cstdlib>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Fondation {

namespace {

fs::path dossierPersonnel()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    // The account entry lies in static storage that a later lookup may overwrite, so its folder is
    // copied into the returned path at once.
    if (const passwd* compte = ::getpwuid(::getuid()); compte != nullptr && compte->pw_dir != nullptr)
        return compte->pw_dir;
    return "/";
}

// A relative XDG_* value is to be ignored, as the base-directory rules say.
fs::path dossierXdg(const char* variable, const fs::path& parDefaut)
{
    if (const char* xdg = std::getenv(variable); xdg != nullptr && fs::path(xdg).is_absolute()) return xdg;
    return dossierPersonnel() / parDefaut;
}

bool estUnDossier(const fs::path& chemin)
{
    // With an error code, a missing or unreadable path counts as no folder instead of throwing.
    std::error_code erreur;
    return !chemin.empty() && fs::is_directory(chemin, erreur);
}

} // namespace

fs::path dossierDonnees()
{
    return dossierXdg("XDG_DATA_HOME", fs::path(".local") / "share") / "Zidedevovozez";
}

fs::path dossierConfiguration()
{
    return dossierXdg("XDG_CONFIG_HOME", ".config") / "Zidedevovozez";
}

fs::path dossierCache()
{
    return dossierXdg("XDG_CACHE_HOME", ".cache") / "Zidedevovozez";
}

fs::path dossierExecutable()
{
    std::error_code erreur;
    const fs::path executable = fs::read_symlink("/proc/self/exe", erreur);
    return erreur ? fs::path() : executable.parent_path();
}

fs::path ressourcesDeLExecutable(const fs::path& dossier)
{
    if (dossier.empty()) return {};
    // For /opt/x/bin this gives /opt/x/share/zidedevovozez/resources.
    const fs::path installe = dossier.parent_path() / "share" / "zidedevovozez" / "resources";
    if (estUnDossier(installe)) return installe;
    // The build writes this mark once the copy of the resources is whole; installing leaves it out.
    std::error_code erreur;
    for (fs::path ancetre = dossier; !ancetre.empty(); ancetre = ancetre.parent_path()) {
        if (fs::exists(ancetre / "resources" / ".ressources-copiees", erreur)) return ancetre / "resources";
        // The parent of "/" is "/" itself, never empty, so without this test an absolute path
        // would loop for ever.
        if (ancetre == ancetre.parent_path()) break; // the root
    }
    return {};
}

fs::path dossierRessources()
{
    // A non-empty variable is final: if it names no folder, the executable's resources are not
    // tried.
    if (const char* nomme = std::getenv("ZIDEDEVOVOZEZ_RESSOURCES"); nomme != nullptr && *nomme != '\0')
        return estUnDossier(nomme) ? fs::absolute(nomme) : fs::path();
    return ressourcesDeLExecutable(dossierExecutable());
}

std::filesystem::path dossierTemporaire()
{
    std::error_code erreur;
    std::filesystem::path dossier = std::filesystem::temp_directory_path(erreur);
    if (erreur) return "/tmp";
    return dossier;
}

} // namespace Fondation
