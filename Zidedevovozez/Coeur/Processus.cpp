#include "Zidedevovozez/Coeur/Processus.hpp"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace Zidedevovozez::Processus {

namespace {

/// Seconds between SIGTERM and SIGKILL, and between two looks at a child that has not ended.
constexpr double grace = 1.0;
constexpr auto intervalle = std::chrono::milliseconds(10);

class Actions
{
public:
    Actions() { ok_ = ::posix_spawn_file_actions_init(&actions_) == 0; }
    ~Actions()
    {
        if (ok_) ::posix_spawn_file_actions_destroy(&actions_);
    }
    Actions(const Actions&) = delete;
    Actions& operator=(const Actions&) = delete;

    bool ok() const { return ok_; }
    posix_spawn_file_actions_t* get() { return &actions_; }

    void rediriger(int cible, int source)
    {
        if (source == herite) return;
        if (source == versNul)
            ok_ = ok_ && ::posix_spawn_file_actions_addopen(&actions_, cible, "/dev/null", O_RDWR, 0) == 0;
        else
            ok_ = ok_ && ::posix_spawn_file_actions_adddup2(&actions_, source, cible) == 0;
    }

private:
    posix_spawn_file_actions_t actions_;
    bool ok_ = false;
};

class Attributs
{
public:
    Attributs()
    {
        ok_ = ::posix_spawnattr_init(&attributs_) == 0;
        sigset_t aucun;
        sigset_t parDefaut;
        sigemptyset(&aucun);
        sigemptyset(&parDefaut);
        // A graphical application may ignore SIGPIPE; an ignored signal would stay ignored in the child.
        for (int s : {SIGPIPE, SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGCHLD, SIGALRM, SIGUSR1, SIGUSR2})
            sigaddset(&parDefaut, s);
        ok_ = ok_ && ::posix_spawnattr_setpgroup(&attributs_, 0) == 0 &&
              ::posix_spawnattr_setsigmask(&attributs_, &aucun) == 0 &&
              ::posix_spawnattr_setsigdefault(&attributs_, &parDefaut) == 0 &&
              ::posix_spawnattr_setflags(&attributs_,
                                         POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
    }
    ~Attributs() { ::posix_spawnattr_destroy(&attributs_); }
    Attributs(const Attributs&) = delete;
    Attributs& operator=(const Attributs&) = delete;

    bool ok() const { return ok_; }
    const posix_spawnattr_t* get() const { return &attributs_; }

private:
    posix_spawnattr_t attributs_;
    bool ok_ = false;
};

double secondesDepuis(std::chrono::steady_clock::time_point debut)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
}

/// Whether the child has ended within `delai` seconds. It is not collected: its id stays taken, so that its
/// process group can still be signalled without reaching a stranger.
bool finitAuPlus(pid_t pid, double delai)
{
    const auto debut = std::chrono::steady_clock::now();
    for (;;) {
        siginfo_t info{};
        const int r = ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
        if (r == 0 && info.si_pid == pid) return true;
        if (r < 0 && errno != EINTR) return true; // not our child: nothing to wait for
        if (secondesDepuis(debut) >= delai) return false;
        std::this_thread::sleep_for(intervalle);
    }
}

int collecter(pid_t pid)
{
    int statut = -1;
    while (::waitpid(pid, &statut, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return statut;
}

} // namespace

pid_t lancer(const std::filesystem::path& programme, const std::vector<std::string>& arguments, int sortie, int erreur)
{
    Actions actions;
    actions.rediriger(STDIN_FILENO, versNul);
    actions.rediriger(STDOUT_FILENO, sortie);
    actions.rediriger(STDERR_FILENO, erreur);
    Attributs attributs;
    if (!actions.ok() || !attributs.ok()) return -1;

    const std::string chemin = programme.string();
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(chemin.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    pid_t pid = -1;
    // glibc reports a failed exec here (the child is started with CLONE_VFORK), so a missing tool is -1.
    if (::posix_spawn(&pid, chemin.c_str(), actions.get(), attributs.get(), argv.data(), environ) != 0) return -1;
    return pid;
}

int attendre(pid_t pid, double delai)
{
    if (!finitAuPlus(pid, delai)) {
        ::kill(-pid, SIGTERM);
        finitAuPlus(pid, grace);
        // Also whatever the child started and left behind in its group.
        ::kill(-pid, SIGKILL);
    }
    return collecter(pid);
}

void tuer(pid_t pid)
{
    ::kill(-pid, SIGKILL);
    collecter(pid);
}

void abandonner(pid_t pid)
{
    try {
        std::thread([pid] { collecter(pid); }).detach();
    } catch (const std::system_error&) {
        // No thread: the child stays a zombie until this process ends, which harms nothing else.
    }
}

} // namespace Zidedevovozez::Processus
