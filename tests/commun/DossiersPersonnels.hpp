#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Essai {

/// Where a program finds its user's files: the home and the XDG base folders. The one place that gives them in the
/// tests: every test program runs in a home of its own (`MaisonDuProgramme`), every process a test starts gets the
/// folders of a home of its own from here (`dans(…).variables()`), and a test of code that reads them sets them with
/// `DossiersPersonnelsTemporaires`; so that no test reads or writes anything of whoever runs it.
struct DossiersPersonnels
{
    /// The variables that name them, in the order of the fields below.
    static constexpr std::array<const char*, 6> noms{"HOME",           "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                                     "XDG_CACHE_HOME", "XDG_STATE_HOME",  "XDG_RUNTIME_DIR"};

    std::filesystem::path maison;        // HOME
    std::filesystem::path configuration; // XDG_CONFIG_HOME
    std::filesystem::path donnees;       // XDG_DATA_HOME
    std::filesystem::path cache;         // XDG_CACHE_HOME
    std::filesystem::path etat;          // XDG_STATE_HOME
    std::filesystem::path execution;     // XDG_RUNTIME_DIR

    /// The folders of the home `maison`: "reglages", "donnees", "cache", "etat" and "runtime" in it, every one
    /// created, the runtime one private to the user as programs require. Not where a desktop puts them (".config",
    /// ".local/share"…): a program that ignores a variable and falls back on its default in HOME writes where no
    /// test looks for its files, and the test says so.
    static DossiersPersonnels dans(const std::filesystem::path& maison)
    {
        namespace fs = std::filesystem;
        const DossiersPersonnels d{maison,           maison / "reglages", maison / "donnees",
                                   maison / "cache", maison / "etat",     maison / "runtime"};
        for (const auto& dossier : d.chemins())
            fs::create_directories(dossier);
        fs::permissions(d.execution, fs::perms::owner_all);
        return d;
    }

    /// The six folders, in the order of `noms`.
    std::array<std::filesystem::path, 6> chemins() const
    {
        return {maison, configuration, donnees, cache, etat, execution};
    }

    /// The six variables, for a process started with them over its own environment.
    std::map<std::string, std::string> variables() const
    {
        std::map<std::string, std::string> v;
        const auto c = chemins();
        for (std::size_t i = 0; i < noms.size(); ++i)
            v[noms[i]] = c[i].string();
        return v;
    }

    /// The same as "NAME=value", for a process started with nothing else.
    std::vector<std::string> affectations() const
    {
        std::vector<std::string> a;
        for (const auto& [nom, valeur] : variables())
            a.push_back(nom + "=" + valeur);
        return a;
    }
};

} // namespace Essai
