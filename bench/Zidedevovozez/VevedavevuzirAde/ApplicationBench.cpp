// The real application on a private X server with a window manager and a private session bus, each run in a
// throw-away home:
// - "PremiereImage": from the start of the process to the first paint of its main window (the line the
//   application writes under MESURE_GENIE), real time per launch;
// - "Repos": with no session, the share of one core the process takes over `DUREE_MESURE` seconds (60 by
//   default) once launched ("coeur_%", its CPU time over real time) and its resident memory ("rss_Mo"), with
//   the main window shown (/0) and minimised (/1);
// - "EnSeance": the same during a session started from the window, the companion window shown and the sound
//   playing (SDL's dummy driver still mixes in real time).

#include "Plateforme/support/ApplicationSurBureau.hpp"
#include "Plateforme/support/BureauX11DeTest.hpp"
#include "Signaux/Sources/support/Processus.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"
#include "commun/DossierTemporaire.hpp"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using Horloge = std::chrono::steady_clock;

std::unique_ptr<Essai::BureauX11DeTest> bureau;
std::unique_ptr<Essai::BusDeTest> bus;

double dureeMesure()
{
    const char* duree = std::getenv("DUREE_MESURE");
    return duree != nullptr ? std::atof(duree) : 60.0;
}

/// The process's resident memory, megabytes.
double memoireResidente(pid_t pid)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string ligne;
    while (std::getline(f, ligne))
        if (ligne.starts_with("VmRSS:")) return std::stod(ligne.substr(6)) / 1024.0;
    return 0;
}

/// One launch of the application in a fresh home, its output (standard error included) readable line by line.
struct Lancement
{
    /// `mesure`: with the start-up's timing line (MESURE_GENIE, which also turns the frame probes on: left out
    /// of the CPU measures).
    explicit Lancement(bool mesure)
    {
        auto environnement = Essai::environnementApplication(maison.chemin(), bureau->affichage(), bus->adresse());
        if (mesure) environnement["MESURE_GENIE"] = "1";
        debut = Horloge::now();
        processus = std::make_unique<Essai::Processus>(
            std::vector<std::string>{"sh", "-c", "exec \"$0\" 2>&1", ZDZ_APPLICATION}, environnement);
    }

    /// Seconds from the start to the first paint of the main window; negative when it never came.
    double premiereImage()
    {
        while (auto ligne = processus->lireLigne(10))
            if (ligne->starts_with("première image du panneau"))
                return std::chrono::duration<double>(Horloge::now() - debut).count();
        return -1;
    }

    /// Whether the main window shows within 10 s.
    bool fenetreMontree() { return xdotool({"search", "--sync", "--onlyvisible", "--name", "^Zidedevovozez$"}, 10); }

    /// CPU share (percent of one core) and resident memory over the measure.
    void mesurer(benchmark::State& etat)
    {
        const pid_t pid = processus->pid();
        const double duree = dureeMesure();
        const double cpu0 = Essai::tempsProcesseur(pid).value_or(0);
        const auto t0 = Horloge::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(duree));
        const double reel = std::chrono::duration<double>(Horloge::now() - t0).count();
        etat.counters["coeur_%"] = 100 * (Essai::tempsProcesseur(pid).value_or(0) - cpu0) / reel;
        etat.counters["rss_Mo"] = memoireResidente(pid);
        etat.SetIterationTime(reel);
    }

    bool xdotool(std::vector<std::string> arguments, double secondes = 5)
    {
        return Essai::xdotool(bureau->affichage(), std::move(arguments), secondes);
    }

    Essai::DossierTemporaire maison;
    Horloge::time_point debut;
    std::unique_ptr<Essai::Processus> processus;
};

void PremiereImage(benchmark::State& etat)
{
    for (auto _ : etat) {
        Lancement lancement(true);
        const double secondes = lancement.premiereImage();
        if (secondes < 0) {
            etat.SkipWithError("aucune première image");
            return;
        }
        etat.SetIterationTime(secondes);
        lancement.processus->arreter();
    }
}
BENCHMARK(PremiereImage)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void Repos(benchmark::State& etat)
{
    for (auto _ : etat) {
        Lancement lancement(false);
        if (!lancement.fenetreMontree()) {
            etat.SkipWithError("la fenêtre ne s'est pas montrée");
            return;
        }
        // Argument 1: the main window minimised, as a person leaves it (shown with the keyboard, the field's
        // caret blinks).
        if (etat.range(0) == 1)
            lancement.xdotool({"search", "--onlyvisible", "--name", "^Zidedevovozez$", "windowminimize", "--sync"});
        std::this_thread::sleep_for(std::chrono::seconds(3)); // the launch's own work done
        lancement.mesurer(etat);
        lancement.processus->arreter();
    }
}
BENCHMARK(Repos)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void EnSeance(benchmark::State& etat)
{
    for (auto _ : etat) {
        Lancement lancement(false);
        if (!lancement.fenetreMontree()) {
            etat.SkipWithError("la fenêtre ne s'est pas montrée");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        lancement.xdotool({"search", "--onlyvisible", "--name", "^Zidedevovozez$", "windowactivate", "--sync"});
        lancement.xdotool({"type", "--delay", "15", "Mesurer la séance"});
        lancement.xdotool({"key", "Return"});
        const auto enCours = lancement.maison / "donnees/Zidedevovozez/seance-en-cours.json";
        for (int i = 0; i < 100 && !std::filesystem::exists(enCours); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!std::filesystem::exists(enCours)) {
            etat.SkipWithError("la séance n'a pas commencé");
            return;
        }
        std::this_thread::sleep_for(std::chrono::seconds(7)); // the pour, the start-up and the sound's fade-in
        lancement.mesurer(etat);
        lancement.processus->arreter();
    }
}
BENCHMARK(EnSeance)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    std::string erreur;
    bureau = Essai::BureauX11DeTest::demarrer(erreur);
    if (bureau) bus = Essai::BusDeTest::demarrer(erreur);
    if (!bureau || !bus) {
        std::fprintf(stderr, "%s\n", erreur.c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bus.reset();
    bureau.reset();
    return 0;
}
