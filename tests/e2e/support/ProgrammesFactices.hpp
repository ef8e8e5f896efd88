#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Essai {

/// The programs the do-not-disturb shortcuts call, played by tests/e2e/services/programme-factice in a folder of
/// their own; a second folder holds the few system tools the shortcuts need besides. With those two folders as the
/// whole PATH, a program is missing while its link is not there, whatever the machine has installed.
class ProgrammesFactices
{
public:
    /// The programs played.
    static const std::vector<std::string>& noms();

    /// One call: when (system clock, in seconds since the epoch), which program, its arguments.
    struct Appel
    {
        double instant = 0;
        std::string programme;
        std::string arguments;
    };

    /// Both folders inside `dossier`, the programs present or not, answering in `maniere` ("ok", "erreur", "lent",
    /// "muet": see the program's header).
    ProgrammesFactices(const std::filesystem::path& dossier, const std::string& maniere, bool presents);

    /// Puts every program in place, or takes them all away.
    void rendrePresents(bool presents);
    /// What the calling environment needs: PATH, and the folder of the manner and the log.
    std::map<std::string, std::string> environnement() const;
    std::vector<Appel> appels() const;
    /// Ends what still runs with `environnement()` (a shortcut, one of the programs, the tool that runs them: a
    /// program that never answers outlives the application until the tool's limit); returns once nothing is left,
    /// or after a few seconds.
    void arreter() const;

private:
    /// The processes started with `environnement()` that still run.
    std::vector<pid_t> enCours() const;

    std::filesystem::path programmes_;
    std::filesystem::path outils_;
};

} // namespace Essai
