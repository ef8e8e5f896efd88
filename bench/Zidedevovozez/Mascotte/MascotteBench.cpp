// The mascot's per-frame cost without any drawing: one awake tick at 60 frames per second (40 sub-steps of the
// body) and one asleep, melted tick at 8 (150 sub-steps). The "coeur_%" counter is the share of one core, in per
// cent, that ticking at that rate takes: the time of one tick times the frame rate (Google Benchmark prints an
// inverted rate with an "s" after it).

#include "Fondation/HorlogeReglable.hpp"
#include "Fondation/PlanificateurManuel.hpp"
#include "Zidedevovozez/Mascotte/Mascotte.hpp"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

using Fondation::Instant;

/// 2001-01-01T00:00:00Z, where the films count from.
constexpr Instant t0{978307200};

void tic(benchmark::State& etat, bool endormie, double fps)
{
    Fondation::PlanificateurManuel planificateur;
    Zidedevovozez::Mascotte mascotte(planificateur, std::make_shared<Fondation::HorlogeReglable>(t0));
    if (endormie) {
        mascotte.endormir();
        mascotte.avancement = 0.5;
    }
    // Two seconds at 60 frames per second, then five more: asleep, the body has melted and the rate is 8.
    long k = 0;
    for (; k < 7 * 60; ++k) {
        mascotte.avancer(t0 + k / 60.0, false);
        planificateur.executerTours();
    }
    const double debut = k / 60.0;
    long n = 0;
    for (auto _ : etat) {
        ++n;
        mascotte.avancer(t0 + debut + static_cast<double>(n) / fps, false);
        planificateur.executerTours();
        benchmark::DoNotOptimize(mascotte.membrane.p[0]);
    }
    etat.counters["coeur_%"] = benchmark::Counter(1 / (100 * fps), benchmark::Counter::kIsIterationInvariantRate |
                                                                       benchmark::Counter::kInvert);
    etat.counters["cadence"] = mascotte.cadence();
}

void TicEveillee60(benchmark::State& etat)
{
    tic(etat, false, 60);
}
void TicEndormie8(benchmark::State& etat)
{
    tic(etat, true, 8);
}

} // namespace

BENCHMARK(TicEveillee60)->Unit(benchmark::kMicrosecond);
BENCHMARK(TicEndormie8)->Unit(benchmark::kMicrosecond);
