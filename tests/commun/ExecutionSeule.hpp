#pragma once

#include "commun/Texte.hpp"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Essai {

/// How a program run by `executerSeul` ended.
struct ExecutionSeule
{
    /// Its exit status; 128 + the signal's number when a signal ended it.
    int statut = -1;
    std::string sortie;
    std::string erreurs;
    /// It was still running after the time limit, and was killed.
    bool depasse = false;
};

/// Runs `arguments` (the program's path first) with `environnement` alone ("NOM=valeur", nothing inherited), in
/// the folder `travail`, its standard output and error kept in files of `traces`; killed after `limite` seconds.
inline ExecutionSeule executerSeul(std::vector<std::string> arguments, std::vector<std::string> environnement,
                                   const std::filesystem::path& travail, const std::filesystem::path& traces,
                                   double limite)
{
    const std::filesystem::path sortie = traces / "sortie.txt", erreurs = traces / "erreurs.txt";
    std::vector<char*> pa, pe;
    for (auto& a : arguments)
        pa.push_back(a.data());
    pa.push_back(nullptr);
    for (auto& e : environnement)
        pe.push_back(e.data());
    pe.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
        const int so = ::open(sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int se = ::open(erreurs.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (so < 0 || se < 0 || ::chdir(travail.c_str()) != 0) ::_exit(127);
        ::dup2(so, 1);
        ::dup2(se, 2);
        ::execve(pa[0], pa.data(), pe.data());
        ::_exit(127);
    }
    ExecutionSeule r;
    const auto fin = std::chrono::steady_clock::now() + std::chrono::duration<double>(limite);
    int statut = 0;
    while (::waitpid(pid, &statut, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > fin) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &statut, 0);
            r.depasse = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    r.statut = WIFEXITED(statut) ? WEXITSTATUS(statut) : 128 + WTERMSIG(statut);
    r.sortie = lireTexte(sortie);
    r.erreurs = lireTexte(erreurs);
    return r;
}

} // namespace Essai
