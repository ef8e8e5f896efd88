/*
 * Times how fast a long Pomodoro session is read: first the snapshot of one instant, then the
 * seven figures of its summary. Both benchmarks build a synthetic session outside the timed loop
 * and only read it inside, so the cost of building is left out. They ask for an instant 300 s into
 * the last slice, while the last décrochage is still open.
 */
#include "Seance/SeanceEnCours.hpp"

#include <benchmark/benchmark.h>

using namespace Seance;
using Fondation::Instant;

namespace {

// A long Pomodoro session: 1,000 slices (work, suspension, work, pause, over and over) and 1,000 intervals,
// 500 absences and 500 décrochages, some inside work, some across a pause, some overlapping each other.
SeanceEnCours longueSeance(int tranches, int intervalles)
{
    ReglagesPomodoro reglages = ReglagesPomodoro::parDefaut();
    // No planned number of cycles, as the loop below goes far past a usual session: 1,000 slices
    // reach cycle 250.
    reglages.cyclesPrevus.reset();
    SeanceEnCours s = SeanceEnCours::nouvelle(Fondation::Uuid::aleatoire(), "Longue séance",
                                              ModeDeSeance::pomodoro(reglages), Instant::depuisUnix(1796515200));
    Instant t = s.debut;
    int cycle = 1;
    for (int i = 1; i < tranches; ++i) {
        t += 600;
        switch (i % 4) {
        case 1:
            s.ouvrirTranche(Tranche::Genre::suspension(cycle), t);
            break;
        case 2:
            s.ouvrirTranche(Tranche::Genre::travail(cycle), t);
            break;
        case 3:
            s.ouvrirTranche(
                Tranche::Genre::pause(reglages.estPauseLongue(cycle) ? PauseGenre::longue : PauseGenre::courte, cycle),
                t);
            break;
        default:
            s.ouvrirTranche(Tranche::Genre::travail(++cycle), t);
            break;
        }
    }
    // Spreads the pairs over the whole session: 1,000 slices give 999 × 600 = 599,400 s, so 500
    // pairs start 1,198.8 s apart. `intervalles` must be at least 2, or there is no last
    // décrochage to leave open below.
    const double pas = (t - s.debut) / (intervalles / 2);
    for (int i = 0; i < intervalles / 2; ++i) {
        Instant debut = s.debut + i * pas + 100;
        // Within its step, the absence covers 100 to 500 s and the décrochage 350 to 1,000 s: they
        // overlap for 150 s.
        s.absences.push_back(Intervalle{debut, debut + 400, RaisonAbsence::inactivite, std::nullopt, false});
        s.decrochages.push_back(Intervalle{debut + 250, debut + 900, std::nullopt, "Navigateur", false});
    }
    s.decrochages.back().fin.reset();
    return s;
}

void BM_Instantane(benchmark::State& etat)
{
    const SeanceEnCours s = longueSeance(static_cast<int>(etat.range(0)), static_cast<int>(etat.range(1)));
    const Instant a = s.derniereTranche().debut + 300;
    for (auto _ : etat)
        benchmark::DoNotOptimize(s.instantane(a));
}
BENCHMARK(BM_Instantane)->Args({10, 10})->Args({1000, 1000})->Unit(benchmark::kMicrosecond);

// The figures of the summary, computed once when a session ends.
void BM_FiguresDuBilan(benchmark::State& etat)
{
    const SeanceEnCours s = longueSeance(1000, 1000);
    const Instant a = s.derniereTranche().debut + 300;
    for (auto _ : etat) {
        benchmark::DoNotOptimize(s.tempsDeTravail(a));
        benchmark::DoNotOptimize(s.tempsDePause(a));
        benchmark::DoNotOptimize(s.tempsAbsent(a));
        benchmark::DoNotOptimize(s.tempsHorsConcentration(a));
        benchmark::DoNotOptimize(s.nombreDeDecrochages(a));
        benchmark::DoNotOptimize(s.cyclesTermines(a));
        benchmark::DoNotOptimize(s.depassement(a));
    }
}
BENCHMARK(BM_FiguresDuBilan)->Unit(benchmark::kMicrosecond);

} // namespace
