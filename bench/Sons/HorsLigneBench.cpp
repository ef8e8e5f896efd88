// The mixer's offline render: ten seconds of one noise, plain and scripted (a volume change every second).
#include "Fondation/PlanificateurManuel.hpp"
#include "Sons/Melangeur.hpp"

#include <benchmark/benchmark.h>
#include <vector>

using namespace Sons;

namespace {

// Also the factor of `x_temps_reel`: 50 renders in 2 s of processor time give 50 × 10 / 2 = 250.
constexpr double secondes = 10.0;

std::vector<Melangeur::Evenement> uneParSeconde(Melangeur::IdentifiantSon id)
{
    std::vector<Melangeur::Evenement> evenements;
    // Nine changes, at 1 to 9 s: 0.5 at odd seconds, 1.0 at even ones. Each action copies `id` and
    // `s`, as it runs after this function has returned.
    for (int s = 1; s < secondes; ++s)
        evenements.push_back({double(s), [id, s](Melangeur& m) { m.regler(s % 2 ? 0.5f : 1.0f, id); }});
    return evenements;
}

void rendre(benchmark::State& state, bool scripte)
{
    const auto couleur = static_cast<CouleurBruit>(state.range(0));
    Fondation::PlanificateurManuel planificateur;
    Melangeur m(Melangeur::Mode::horsLigne, 1, planificateur);
    const Melangeur::IdentifiantSon id = m.ajouter(Melangeur::Son::bruit(couleur), 1.0f, std::nullopt, 0);
    m.commencerSeance(0);
    // One mixer serves every pass, so its setup is not timed; building the short list of events
    // is.
    for (auto _ : state) {
        const TamponPCM t = scripte ? m.rendre(secondes, uneParSeconde(id)) : m.rendre(secondes);
        benchmark::DoNotOptimize(t.canaux[0].data());
    }
    // Seconds of sound rendered per second of processor time.
    state.counters["x_temps_reel"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * secondes, benchmark::Counter::kIsRate);
    state.SetLabel(std::string(valeur(couleur)));
}

} // namespace

static void BM_HorsLigne(benchmark::State& state)
{
    rendre(state, false);
}
BENCHMARK(BM_HorsLigne)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

static void BM_HorsLigneScripte(benchmark::State& state)
{
    rendre(state, true);
}
// To be read against BM_HorsLigne/1, the same noise: the difference is what the nine changes cost.
BENCHMARK(BM_HorsLigneScripte)->Arg(1)->Unit(benchmark::kMillisecond);
