#pragma once

#include "commun/Texte.hpp"

#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

/// What the tests of the shortcuts need around real child processes.
namespace Essai {

/// Writes a script and makes it executable.
void ecrireScript(const std::filesystem::path& fichier, const std::string& contenu);

/// The file's lines, without their line feeds.
std::vector<std::string> lignes(const std::filesystem::path& fichier);

/// Looks at `condition` every few milliseconds until it holds or `secondes` of real time have passed: the only
/// way to wait for another process. True when it held. Runs no event loop (the core's tests have none); the
/// desktop's tests wait with their own `attendreQue`, which lets Qt's events run, and a test may link both.
bool attendreHorsQt(const std::function<bool()>& condition, double secondes = 5.0);

/// True when the process no longer runs: gone, or dead and waiting for a parent that is not us to collect it.
bool estMort(pid_t pid);
/// True when the process is gone entirely (collected by its parent).
bool aDisparu(pid_t pid);
/// The process id written in a file by a script (`echo $$ > fichier`), once it is there.
pid_t pidEcrit(const std::filesystem::path& fichier);

/// A program's exit and output.
struct Execution
{
    /// The exit code, 128 + the signal when killed, -1 when it could not be run.
    int code = -1;
    std::string sortie;
};
/// Runs `programme` with `arguments` (environment of this process) and waits for it, `delai` seconds at most.
Execution executer(const std::filesystem::path& programme, const std::vector<std::string>& arguments,
                   double delai = 10.0);

} // namespace Essai
