/*
 * Helpers for tests that start real programs and watch them from outside. State is read from /proc
 * and from files the scripts write, by polling on the monotonic clock rather than through an event
 * loop. A process is followed either by the id its script wrote or by one run that collects its
 * output and exit status together.
 */
#include "EssaiProcessus.hpp"

#include "Zidedevovozez/Coeur/Processus.hpp"
#include "commun/Texte.hpp"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Essai {

void ecrireScript(const fs::path& fichier, const std::string& contenu)
{
    // The temporary stream closes at the end of this statement, so the text is on file before the
    // script can be run.
    std::ofstream(fichier) << contenu;
    fs::permissions(fichier, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

std::vector<std::string> lignes(const fs::path& fichier)
{
    return lignes(lireTexte(fichier));
}

bool attendreHorsQt(const std::function<bool()>& condition, double secondes)
{
    const auto fin = std::chrono::steady_clock::now() + std::chrono::duration<double>(secondes);
    // The condition is tested before the deadline, so it gets one look even when `secondes` is 0.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= fin) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

bool aDisparu(pid_t pid)
{
    return !fs::exists("/proc/" + std::to_string(pid));
}

bool estMort(pid_t pid)
{
    // The state is the first letter after the command's closing parenthesis in /proc/<pid>/stat.
    const std::string stat = lireTexte("/proc/" + std::to_string(pid) + "/stat");
    // Searched from the end because a command name may itself hold a parenthesis: in "12 (a) b) Z
    // 1", `fin` is 8 and the state is at 10.
    const std::size_t fin = stat.rfind(')');
    return stat.empty() || fin == std::string::npos || fin + 2 >= stat.size() || stat[fin + 2] == 'Z' ||
           stat[fin + 2] == 'X';
}

pid_t pidEcrit(const fs::path& fichier)
{
    pid_t pid = -1;
    attendreHorsQt([&] {
        const std::string texte = lireTexte(fichier);
        // The final line feed shows the number is complete; a half-written one is read again, and
        // -1 remains if the wait runs out.
        if (texte.empty() || texte.back() != '\n') return false;
        pid = static_cast<pid_t>(std::stol(texte));
        return true;
    });
    return pid;
}

Execution executer(const fs::path& programme, const std::vector<std::string>& arguments, double delai)
{
    Execution execution;
    int tube[2];
    if (::pipe2(tube, O_CLOEXEC) != 0) return execution;
    const pid_t pid = Zidedevovozez::Processus::lancer(programme, arguments, tube[1], Zidedevovozez::Processus::herite);
    ::close(tube[1]);
    if (pid < 0) {
        ::close(tube[0]);
        return execution;
    }
    char tampon[4096];
    // Emptied before waiting, since a child blocked on a full pipe would never exit.
    for (ssize_t n; (n = ::read(tube[0], tampon, sizeof tampon)) != 0;) {
        if (n > 0)
            execution.sortie.append(tampon, static_cast<std::size_t>(n));
        else if (errno != EINTR)
            break;
    }
    ::close(tube[0]);
    const int statut = Zidedevovozez::Processus::attendre(pid, delai);
    if (statut >= 0 && WIFEXITED(statut)) execution.code = WEXITSTATUS(statut);
    // A child killed by signal 9 gives 137, as a shell reports it.
    if (statut >= 0 && WIFSIGNALED(statut)) execution.code = 128 + WTERMSIG(statut);
    return execution;
}

} // namespace Essai
