// The engine on a long session (500 slices, 500 thoughts): one command (its tick, the change, the atomic write
// of the running-session file with its fsync) and one tick with nothing due.

#include "Fondation/HorlogeReglable.hpp"
#include "Seance/Journal.hpp"
#include "Seance/MoteurDeSeance.hpp"
#include "commun/DossierTemporaire.hpp"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using Fondation::Instant;

constexpr int nombreDeTranches = 500;
constexpr int nombreDePensees = 500;

Seance::SeanceEnCours longueSeance(Instant debut)
{
    Seance::ReglagesPomodoro reglages;
    reglages.cyclesPrevus = std::nullopt;
    auto s = Seance::SeanceEnCours::nouvelle(Fondation::Uuid::aleatoire(), "Banc",
                                             Seance::ModeDeSeance::pomodoro(reglages), debut);
    for (int i = 1; i < nombreDeTranches; ++i)
        s.ouvrirTranche(i % 2 ? Seance::Tranche::Genre::suspension(1) : Seance::Tranche::Genre::travail(1),
                        debut + 10.0 * i);
    for (int i = 0; i < nombreDePensees; ++i)
        s.pensees.push_back(Seance::Pensee{Fondation::Uuid::aleatoire(), "pensée " + std::to_string(i), debut + i});
    // Cycle 1 is long past its planned work: announced already, so that nothing is due.
    s.dernierCycleAnnonce = 1;
    return s;
}

// An engine restored from a running-session file holding the long session.
struct Banc
{
    Banc()
        : horloge(std::make_shared<Fondation::HorlogeReglable>(Instant{1796630400})), // 2026-12-07T09:00:00Z
          seance(longueSeance(horloge->maintenant()))
    {
        horloge->avancer(10.0 * nombreDeTranches);
        restaurer();
    }
    void restaurer()
    {
        moteur.reset();
        Seance::Journal ecrivain(dossier.chemin(), horloge, 4, Seance::Calendrier::utc());
        ecrivain.ecrireSeanceEnCours(seance);
        moteur =
            std::make_unique<Seance::MoteurDeSeance>(dossier.chemin(), horloge, 4, 300, 120, Seance::Calendrier::utc());
        if (moteur->seance() != seance) std::abort();
    }

    Essai::DossierTemporaire dossier;
    std::shared_ptr<Fondation::HorlogeReglable> horloge;
    Seance::SeanceEnCours seance;
    std::unique_ptr<Seance::MoteurDeSeance> moteur;
};

void commande(benchmark::State& state)
{
    Banc banc;
    int n = 0;
    for (auto _ : state) {
        banc.horloge->avancer(1);
        // The last slice is a suspension: resume, then suspend, each one change and one write.
        if (n % 2 == 0)
            banc.moteur->reprendre();
        else
            banc.moteur->suspendre();
        // Keep the session near its size: every 100 commands, start again from the 500 slices.
        if (++n % 100 == 0) {
            state.PauseTiming();
            banc.restaurer();
            state.ResumeTiming();
        }
    }
    if (banc.moteur->journal().erreurDisque()) state.SkipWithError(banc.moteur->journal().erreurDisque()->c_str());
}

void actualiserSansRien(benchmark::State& state)
{
    Banc banc;
    for (auto _ : state) {
        banc.moteur->actualiser();
        benchmark::DoNotOptimize(banc.moteur->seance());
    }
    if (banc.moteur->seance() != banc.seance) state.SkipWithError("le tick a changé la séance");
}

} // namespace

BENCHMARK(commande)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(actualiserSansRien)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
