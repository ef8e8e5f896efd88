/*
 * Starts child programs, reads their output, ends them, and looks up their state in /proc. Both
 * the long-lived Processus and the one-shot executer go through lancer, which forks and execs with
 * a merged environment and optionally returns the reading end of a pipe. A child must be reaped by
 * waitpid exactly once, so Processus sets pid_ to -1 as soon as that has happened, and its other
 * methods take that value to mean there is nothing left to signal or wait for.
 */
#include "Signaux/Sources/support/Processus.hpp"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Essai {

namespace {

using Horloge = std::chrono::steady_clock;

pid_t lancer(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environnement,
             const std::string& journal, int* sortie)
{
    // Everything the child needs is prepared here: between fork and exec, a program with threads may only make
    // plain system calls.
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        const std::string texte(*variable);
        // An inherited variable is dropped when the caller supplies the same name, so the child
        // never sees two values for it: "LANG=C" is looked up as "LANG".
        if (!environnement.count(texte.substr(0, texte.find('=')))) variables.push_back(texte);
    }
    for (const auto& [cle, valeur] : environnement)
        variables.push_back(cle + "=" + valeur);
    // These pointers refer to the strings' own storage, so variables must not change between here
    // and the exec.
    std::vector<char*> envp;
    for (auto& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    int tube[2] = {-1, -1};
    // Close-on-exec keeps the pipe's original descriptors out of the started program; the copy
    // dup2 places on standard output does not inherit that flag.
    if (sortie && ::pipe2(tube, O_CLOEXEC) != 0) return -1;
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no death signal would ever arrive; a
        // changed parent pid reveals that case.
        if (::getppid() != parent) ::_exit(127);
        ::setpgid(0, 0);
        const int nul = ::open("/dev/null", O_RDWR);
        ::dup2(nul, STDIN_FILENO);
        ::dup2(sortie ? tube[1] : nul, STDOUT_FILENO);
        const int erreurs = journal.empty() ? nul : ::open(journal.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        ::dup2(erreurs >= 0 ? erreurs : nul, STDERR_FILENO);
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    // The parent must give up its writing end, or reads would never report end of output once the
    // child is gone.
    if (sortie) {
        ::close(tube[1]);
        if (pid < 0) {
            ::close(tube[0]);
            return -1;
        }
        *sortie = tube[0];
    }
    return pid;
}

} // namespace

Processus::Processus(std::vector<std::string> arguments, std::map<std::string, std::string> environnement,
                     const std::string& journal)
{
    pid_ = lancer(arguments, environnement, journal, &sortie_);
}

Processus::~Processus()
{
    // Stopping comes first: with the pipe already closed, a child still writing while it shuts
    // down could die of SIGPIPE.
    arreter();
    if (sortie_ >= 0) ::close(sortie_);
}

std::optional<std::string> Processus::lireLigne(double secondes)
{
    const auto fin =
        Horloge::now() + std::chrono::duration_cast<Horloge::duration>(std::chrono::duration<double>(secondes));
    for (;;) {
        // Lines already buffered are served before the deadline is looked at, so one read that
        // brought "a\nb\n" satisfies two calls, the second without waiting.
        if (const auto saut = tampon_.find('\n'); saut != std::string::npos) {
            std::string ligne = tampon_.substr(0, saut);
            tampon_.erase(0, saut + 1);
            return ligne;
        }
        const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(fin - Horloge::now()).count();
        if (reste <= 0 || sortie_ < 0) return std::nullopt;
        pollfd attente{sortie_, POLLIN, 0};
        // A timeout or an interrupted poll goes back to the top, where the remaining time decides
        // whether to go on.
        if (::poll(&attente, 1, static_cast<int>(reste)) <= 0) continue;
        char octets[256];
        const ssize_t lus = ::read(sortie_, octets, sizeof octets);
        // At end of output, text without a final newline stays in tampon_ and is not returned.
        if (lus <= 0) return std::nullopt;
        tampon_.append(octets, static_cast<std::size_t>(lus));
    }
}

bool Processus::enVie()
{
    if (pid_ <= 0) return false;
    int statut = 0;
    // A match means the child has ended and is now reaped; its pid may be reused by the system, so
    // it is forgotten at once.
    if (::waitpid(pid_, &statut, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
    }
    return true;
}

void Processus::arreter()
{
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    const auto fin = Horloge::now() + std::chrono::seconds(2);
    int statut = 0;
    // Zero means still running; the child's pid or an error ends the loop.
    while (::waitpid(pid_, &statut, WNOHANG) == 0) {
        if (Horloge::now() > fin) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &statut, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
}

// A program that cannot be executed also gives false, since the child then exits with 127.
bool executer(std::vector<std::string> arguments, std::map<std::string, std::string> environnement, double secondes,
              const std::string& journal)
{
    const pid_t pid = lancer(arguments, environnement, journal, nullptr);
    if (pid < 0) return false;
    const auto fin =
        Horloge::now() + std::chrono::duration_cast<Horloge::duration>(std::chrono::duration<double>(secondes));
    int statut = 0;
    while (::waitpid(pid, &statut, WNOHANG) == 0) {
        if (Horloge::now() > fin) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &statut, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
}

bool programmeDisponible(const std::string& nom)
{
    const char* chemin = std::getenv("PATH");
    std::string liste = chemin ? chemin : "/usr/bin:/bin";
    std::size_t debut = 0;
    // Walks the colon-separated list: in "/usr/bin:/bin" the first folder ends at 8 and the next
    // starts at 9. Empty entries are skipped.
    while (debut <= liste.size()) {
        const auto fin = liste.find(':', debut);
        const std::string dossier = liste.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut);
        if (!dossier.empty() && ::access((dossier + "/" + nom).c_str(), X_OK) == 0) return true;
        if (fin == std::string::npos) break;
        debut = fin + 1;
    }
    return false;
}

namespace {

/// The fields of /proc/<pid>/stat from the state (field 3) on, in one read; empty when the process is gone.
std::vector<std::string> champsStat(pid_t pid)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string contenu;
    try {
        contenu.assign(std::istreambuf_iterator<char>(f), {});
    } catch (const std::exception&) {
        return {}; // the process ended while its file was read (the stream's buffer throws on ESRCH)
    }
    // The command's name may itself contain spaces or parentheses, so only the last closing one
    // marks its end.
    const auto fin = contenu.rfind(')');
    if (fin == std::string::npos || fin + 2 > contenu.size()) return {};
    // After the command's name in parentheses the fields are plain words.
    std::istringstream reste(contenu.substr(fin + 2));
    std::vector<std::string> champs;
    for (std::string champ; reste >> champ;)
        champs.push_back(champ);
    return champs;
}

} // namespace

std::string champStat(pid_t pid, int numero)
{
    const auto champs = champsStat(pid);
    // The list starts at field 3, so field 4 is at index 1.
    const auto i = static_cast<std::size_t>(numero - 3);
    return numero >= 3 && i < champs.size() ? champs[i] : std::string();
}

std::optional<double> tempsProcesseur(pid_t pid)
{
    // utime and stime (fields 14 and 15) from the same reading.
    const auto champs = champsStat(pid);
    // Fields 14 and 15 are at indexes 11 and 12, hence at least 13 entries. They count clock
    // ticks: 250 ticks at 100 per second make 2.5 seconds.
    if (champs.size() < 13) return std::nullopt;
    return (std::stod(champs[11]) + std::stod(champs[12])) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

} // namespace Essai
