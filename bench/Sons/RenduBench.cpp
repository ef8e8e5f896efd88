// Cost of one 1024-frame buffer of the render engine (21.3 ms of sound at 48 kHz).
#include "Sons/MoteurDeRendu.hpp"
#include "Sons/SourceAmbiance.hpp"
#include "Sons/SourceBruit.hpp"
#include "Sons/support/BruitSeul.hpp"
#include "Sons/support/RenduAmbiance.hpp"
#include "Sons/support/RenduSources.hpp"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

using namespace Sons;

namespace {

constexpr std::uint32_t trames = 1024;

std::shared_ptr<Voix> voixDerivante(std::uint64_t id, std::unique_ptr<SourceAudio> source)
{
    return std::make_shared<Voix>(IdentifiantSon{id}, std::move(source), Lisseur::auRepos(0.7f),
                                  EtatDerive(Derive::standard, id, Sons::frequence));
}

std::unique_ptr<SourceAudio> coucheEnBoucle(std::uint64_t graine, double secondes)
{
    const TamponPartage t = Essai::tamponBruite(static_cast<std::size_t>(secondes * 48000), 0.05f, graine);
    return std::make_unique<Essai::SourceEnBoucle>(t->gauche(), t->droite());
}

/// Renders buffers in a loop; the voices stay alive in `tenues` as the mixer would hold them.
void mesurer(benchmark::State& state, MoteurDeRendu& moteur)
{
    std::vector<float> g(trames), d(trames);
    moteur.rendre(g.data(), d.data(), trames); // take the commands in
    for (auto _ : state) {
        moteur.rendre(g.data(), d.data(), trames);
        benchmark::DoNotOptimize(g.data());
        benchmark::DoNotOptimize(d.data());
        benchmark::ClobberMemory();
    }
    // Share of the buffer's own duration spent rendering it: elapsed / (iterations x 1024 / 48000) x 100.
    state.counters["pct_temps_reel"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * trames / Sons::frequence / 100.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

/// Three drifting looped layers, each its own voice, and one drifting pink noise.
static void BM_SeanceTypique(benchmark::State& state)
{
    MoteurDeRendu moteur;
    std::vector<std::shared_ptr<Voix>> tenues;
    tenues.push_back(voixDerivante(1, coucheEnBoucle(1, 1.3)));
    tenues.push_back(voixDerivante(2, coucheEnBoucle(2, 2.1)));
    tenues.push_back(voixDerivante(3, coucheEnBoucle(3, 3.7)));
    tenues.push_back(voixDerivante(4, std::make_unique<SourceBruit>(CouleurBruit::rose, 4)));
    moteur.poster(Commande::seance(1.0, 5.0));
    for (const auto& v : tenues)
        moteur.poster(Commande::ajouter(v, 2.0));
    mesurer(state, moteur);
}
BENCHMARK(BM_SeanceTypique);

/// One ambience (three layers and its one-shots in one voice) and one pink noise, both drifting.
static void BM_SeanceAmbianceEtBruit(benchmark::State& state)
{
    const AmbianceChargee ambiance = Essai::ambianceEnMemoire();
    MoteurDeRendu moteur;
    std::vector<std::shared_ptr<Voix>> tenues;
    tenues.push_back(voixDerivante(1, std::make_unique<SourceAmbiance>(ambiance, 1)));
    tenues.push_back(voixDerivante(2, std::make_unique<SourceBruit>(CouleurBruit::rose, 2)));
    moteur.poster(Commande::seance(1.0, 5.0));
    for (const auto& v : tenues)
        moteur.poster(Commande::ajouter(v, 2.0));
    mesurer(state, moteur);
}
BENCHMARK(BM_SeanceAmbianceEtBruit);

/// The most the engine takes: 64 drifting voices.
static void BM_PireCas64Voix(benchmark::State& state)
{
    MoteurDeRendu moteur;
    std::vector<std::shared_ptr<Voix>> tenues;
    for (std::uint64_t id = 1; id <= MoteurDeRendu::voixMaximales; ++id)
        tenues.push_back(voixDerivante(
            id, id % 2 ? coucheEnBoucle(id, 1.0 + 0.1 * id)
                       : std::unique_ptr<SourceAudio>(std::make_unique<SourceBruit>(CouleurBruit::rose, id))));
    moteur.poster(Commande::seance(1.0, 5.0));
    for (const auto& v : tenues)
        moteur.poster(Commande::ajouter(v, 2.0));
    mesurer(state, moteur);
}
BENCHMARK(BM_PireCas64Voix);

/// One noise at rest (no drift, volume and fades settled), per colour: the engine's own cost around a source.
static void BM_BruitSeul(benchmark::State& state)
{
    const auto couleur = static_cast<CouleurBruit>(state.range(0));
    MoteurDeRendu moteur;
    const auto voix = Essai::bruitSeul(moteur, couleur);
    std::vector<float> g(trames), d(trames);
    for (int i = 0; i < 50; ++i) // past the fades
        moteur.rendre(g.data(), d.data(), trames);
    state.SetLabel(std::string(valeur(couleur)));
    mesurer(state, moteur);
}
BENCHMARK(BM_BruitSeul)->DenseRange(0, 2);

/// The same noise drifting, as the sound library adds every sound.
static void BM_BruitDerivant(benchmark::State& state)
{
    MoteurDeRendu moteur;
    auto voix = voixDerivante(1, std::make_unique<SourceBruit>(CouleurBruit::rose, 1));
    moteur.poster(Commande::seance(1.0, 0));
    moteur.poster(Commande::ajouter(voix, 0));
    std::vector<float> g(trames), d(trames);
    for (int i = 0; i < 50; ++i)
        moteur.rendre(g.data(), d.data(), trames);
    mesurer(state, moteur);
}
BENCHMARK(BM_BruitDerivant);
