#pragma once

#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Essai {

/// A program started by a test and stopped with it, even when the test fails or the test program dies (the
/// child asks the kernel to kill it when its parent goes).
class Processus
{
public:
    /// Starts `arguments[0]` (looked up in PATH) with the extra environment variables; its standard output is
    /// kept readable through `lireLigne`, its error output goes to `journal` (or nowhere when empty).
    Processus(std::vector<std::string> arguments, std::map<std::string, std::string> environnement = {},
              const std::string& journal = {});
    ~Processus();
    Processus(const Processus&) = delete;
    Processus& operator=(const Processus&) = delete;

    bool estLance() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    /// One line of standard output, waiting at most `secondes`; absent on timeout or end of output.
    std::optional<std::string> lireLigne(double secondes);
    /// Still running?
    bool enVie();
    /// SIGTERM, then SIGKILL if it has not ended within two seconds.
    void arreter();

private:
    pid_t pid_ = -1;
    int sortie_ = -1;
    std::string tampon_;
};

/// Runs a program to its end (at most `secondes`); true when it exited with status 0. Its error output goes to
/// `journal` (or nowhere when empty).
bool executer(std::vector<std::string> arguments, std::map<std::string, std::string> environnement = {},
              double secondes = 5, const std::string& journal = {});

/// Whether a program can be found in PATH.
bool programmeDisponible(const std::string& nom);

/// Field `numero` (1-based, as proc(5) counts them) of /proc/<pid>/stat; empty when the process is gone.
std::string champStat(pid_t pid, int numero);
/// The processor time (user + system) of one process so far, in seconds; none once it is gone.
std::optional<double> tempsProcesseur(pid_t pid);

} // namespace Essai
