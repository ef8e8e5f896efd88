#include "Zidedevovozez/Coeur/Raccourcis.hpp"

#include "Fondation/Chemins.hpp"
#include "Fondation/Texte.hpp"
#include "Zidedevovozez/Coeur/Processus.hpp"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace Zidedevovozez {

namespace {

/// Reads the tool's output until it closes it or `delai` seconds have passed; returns what came.
std::string lireJusquA(int fd, double delai)
{
    using Horloge = std::chrono::steady_clock;
    const auto fin =
        Horloge::now() + std::chrono::duration_cast<Horloge::duration>(std::chrono::duration<double>(delai));
    std::string lu;
    char tampon[4096];
    for (;;) {
        const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(fin - Horloge::now()).count();
        if (reste <= 0) return lu;
        pollfd attente{fd, POLLIN, 0};
        const int r = ::poll(&attente, 1, static_cast<int>(std::min<long long>(reste, 1000)));
        if (r < 0 && errno != EINTR) return lu;
        if (r <= 0) continue;
        const ssize_t n = ::read(fd, tampon, sizeof tampon);
        if (n > 0) {
            lu.append(tampon, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            return lu;
        }
    }
}

/// Runs "outil list" and returns its output, within `delai` seconds in all.
std::string sortieDeListe(const std::filesystem::path& outil, double delai)
{
    int tube[2];
    if (::pipe2(tube, O_CLOEXEC) != 0) return {};
    const pid_t pid = Processus::lancer(outil, {"list"}, tube[1]);
    ::close(tube[1]);
    if (pid < 0) {
        ::close(tube[0]);
        return {};
    }
    // Read first, so that a long list cannot fill the pipe and block the tool.
    const auto debut = std::chrono::steady_clock::now();
    std::string sortie = lireJusquA(tube[0], delai);
    ::close(tube[0]);
    const double ecoule = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
    Processus::attendre(pid, std::max(delai - ecoule, 0.0));
    return sortie;
}

} // namespace

Raccourcis::Raccourcis(Fondation::Planificateur& planificateur, std::filesystem::path outil, double delaiListeMaximal)
    : planificateur_(planificateur), outil_(std::move(outil)), delaiListeMaximal_(delaiListeMaximal)
{}

std::filesystem::path Raccourcis::outilParDefaut()
{
    return Fondation::dossierExecutable() / nomOutil;
}

void Raccourcis::lancer(std::string_view nom) const
{
    const std::string rogne = Fondation::Texte::rogner(nom);
    if (rogne.empty()) return;
    const pid_t pid = Processus::lancer(outil_, {"run", rogne});
    if (pid > 0) Processus::abandonner(pid);
}

void Raccourcis::lister(std::function<void(std::vector<std::string>)> quandListe) const
{
    // Shared, so that the callback is still here to answer if no thread can be started.
    auto rappel = std::make_shared<std::function<void(std::vector<std::string>)>>(std::move(quandListe));
    Fondation::Planificateur& planificateur = planificateur_;
    auto rendre = [&planificateur, rappel](std::vector<std::string> noms) {
        planificateur.prochainTour([rappel, noms = std::move(noms)]() mutable { (*rappel)(std::move(noms)); });
    };
    try {
        std::thread([outil = outil_, delai = delaiListeMaximal_, rendre] {
            rendre(decouper(sortieDeListe(outil, delai)));
        }).detach();
    } catch (const std::system_error&) {
        // No thread to wait on: the list is empty, as when the tool cannot be started.
        rendre({});
    }
}

std::vector<std::string> Raccourcis::decouper(std::string_view sortie)
{
    const std::string texte = Fondation::Texte::versUtf8(Fondation::Texte::versUtf32(sortie));
    std::vector<std::string> noms;
    std::size_t debut = 0;
    while (debut <= texte.size()) {
        const std::size_t fin = std::min(texte.find('\n', debut), texte.size());
        if (fin > debut) noms.push_back(texte.substr(debut, fin - debut));
        debut = fin + 1;
    }
    return noms;
}

} // namespace Zidedevovozez
