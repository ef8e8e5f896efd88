// The once-a-second poll of the Linux sources on a busy desktop: 500 processes holding 20,000 descriptors in a
// generated /proc, one video device nobody uses, two sound cards, and a private X server when Xvfb is there.

#include "Fondation/PlanificateurManuel.hpp"
#include "Signaux/Sources/SourceCamera.hpp"
#include "Signaux/Sources/SourcesParDefaut.hpp"
#include "Signaux/Sources/support/ProcFactice.hpp"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace Signaux;

namespace {

constexpr int nombreDeProcessus = 500;
constexpr int descripteursParProcessus = 40;

/// The generated desktop, made once for the whole program and removed at exit.
struct Bureau
{
    fs::path racine;
    pid_t xvfb = -1;
    std::string affichage;

    Bureau()
    {
        std::string modele = (fs::temp_directory_path() / "zdz-banc-XXXXXX").string();
        racine = ::mkdtemp(modele.data());
        for (int i = 0; i < nombreDeProcessus; ++i)
            Essai::ajouterProcessus(racine / "proc", 1000 + i, "processus",
                                    Essai::fichiersOrdinaires(descripteursParProcessus));
        fs::create_directories(racine / "dev");
        std::ofstream(racine / "dev" / "video0");
        for (const char* carte : {"card0", "card1"}) {
            for (const char* flux : {"pcm0c/sub0", "pcm0p/sub0", "pcm1c/sub0"}) {
                fs::create_directories(racine / "asound" / carte / flux);
                std::ofstream(racine / "asound" / carte / flux / "status") << "closed\n";
            }
        }
        demarrerXvfb();
    }

    ~Bureau()
    {
        if (xvfb > 0) {
            ::kill(xvfb, SIGTERM);
            ::waitpid(xvfb, nullptr, 0);
        }
        std::error_code erreur;
        fs::remove_all(racine, erreur);
    }

    void demarrerXvfb()
    {
        int tube[2];
        if (::pipe(tube) != 0) return;
        char* argv[] = {const_cast<char*>("Xvfb"),      const_cast<char*>("-displayfd"), const_cast<char*>("1"),
                        const_cast<char*>("-nolisten"), const_cast<char*>("tcp"),        nullptr};
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::dup2(tube[1], STDOUT_FILENO);
            const int nul = ::open("/dev/null", O_WRONLY);
            ::dup2(nul, STDERR_FILENO);
            ::execvp(argv[0], argv);
            ::_exit(127);
        }
        ::close(tube[1]);
        char numero[16] = {};
        const ssize_t lus = pid > 0 ? ::read(tube[0], numero, sizeof numero - 1) : -1;
        ::close(tube[0]);
        if (lus > 0) {
            xvfb = pid;
            affichage = ":" + std::string(numero, static_cast<std::size_t>(lus - 1));
        } else if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

Bureau& bureau()
{
    static Bureau leBureau;
    return leBureau;
}

QCoreApplication& application()
{
    static int argc = 1;
    static char nom[] = "banc";
    static char* argv[] = {nom, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

AccesSysteme acces()
{
    AccesSysteme acces;
    acces.x11 = bureau().affichage.empty() ? nullptr : Plateforme::ConnexionX11::ouvrir(bureau().affichage);
    acces.racineProc = bureau().racine / "proc";
    acces.racineDev = bureau().racine / "dev";
    acces.racineAsound = bureau().racine / "asound";
    acces.serveurPulse = "unix:" + (bureau().racine / "pas-de-serveur").string();
    acces.resolveur = std::make_shared<Plateforme::ResolveurIdentite>(std::vector<fs::path>{});
    return acces;
}

/// Every source's readings, as one observer tick asks for them (the microphone past its wait for a sound
/// server, reading the kernel's devices: its dearest path).
void BM_ReleveDesSources(benchmark::State& etat)
{
    application();
    Fondation::PlanificateurManuel planificateur;
    auto sources = sourcesParDefaut(acces(), planificateur);
    for (auto& source : sources)
        source->demarrer([](const Releve&) {});
    ::sleep(3);
    std::size_t lectures = 0;
    for (auto _ : etat) {
        for (auto& source : sources) {
            auto releves = source->releves();
            lectures += releves.size();
            benchmark::DoNotOptimize(releves);
        }
    }
    for (auto& source : sources)
        source->arreter();
    etat.counters["lectures_par_releve"] = static_cast<double>(lectures) / static_cast<double>(etat.iterations());
    etat.SetLabel(bureau().affichage.empty() ? "sans serveur X" : "avec Xvfb");
}
BENCHMARK(BM_ReleveDesSources)->Unit(benchmark::kMicrosecond);

/// The camera between two device notifications: the kept answer.
void BM_CameraAuRepos(benchmark::State& etat)
{
    SourceCamera source(bureau().racine / "proc", bureau().racine / "dev", 1);
    source.releves();
    for (auto _ : etat)
        benchmark::DoNotOptimize(source.releves());
}
BENCHMARK(BM_CameraAuRepos)->Unit(benchmark::kMicrosecond);

/// The full search that follows a device's opening or closing (or every poll, where a device cannot be
/// watched): 500 processes, 20,000 links read.
void BM_CameraRechercheComplete(benchmark::State& etat)
{
    const std::vector<std::string> prefixes{"/dev/video"};
    for (auto _ : etat)
        benchmark::DoNotOptimize(SourceCamera::unProcessusUtilise(bureau().racine / "proc", prefixes, 1));
}
BENCHMARK(BM_CameraRechercheComplete)->Unit(benchmark::kMicrosecond);

} // namespace
