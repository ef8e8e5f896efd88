#include "Sons/AnalyseAudio.hpp"
#include "Sons/SourceBruit.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

// One render buffer of noise, the share of a callback a noise voice costs on the render thread.
void remplirBruit(benchmark::State& etat)
{
    const auto couleur = static_cast<Sons::CouleurBruit>(etat.range(0));
    Sons::SourceBruit source(couleur, 1);
    std::vector<float> g(1024);
    std::vector<float> d(1024);
    for (auto _ : etat) {
        source.remplir(g.data(), d.data(), 1024);
        benchmark::DoNotOptimize(g.data());
        benchmark::DoNotOptimize(d.data());
    }
    etat.SetLabel(std::string(Sons::valeur(couleur)));
    etat.SetItemsProcessed(etat.iterations() * 1024);
}
BENCHMARK(remplirBruit)->DenseRange(0, 2);

// Every measurement of twenty seconds of stereo pink noise.
void mesurer20Secondes(benchmark::State& etat)
{
    Sons::SourceBruit source(Sons::CouleurBruit::rose, 3);
    std::vector<float> g(20 * 48000);
    std::vector<float> d(20 * 48000);
    for (std::size_t i = 0; i < g.size(); i += 1024)
        source.remplir(g.data() + i, d.data() + i, std::min<std::size_t>(1024, g.size() - i));
    for (auto _ : etat)
        benchmark::DoNotOptimize(Sons::AnalyseAudio::mesurer(g, d, 48000));
}
BENCHMARK(mesurer20Secondes)->Unit(benchmark::kMillisecond);

// The loudness alone, as the ambience loader runs it on every file.
void sonie20Secondes(benchmark::State& etat)
{
    Sons::SourceBruit source(Sons::CouleurBruit::brun, 4);
    std::vector<float> g(20 * 48000);
    std::vector<float> d(20 * 48000);
    for (std::size_t i = 0; i < g.size(); i += 1024)
        source.remplir(g.data() + i, d.data() + i, std::min<std::size_t>(1024, g.size() - i));
    for (auto _ : etat)
        benchmark::DoNotOptimize(Sons::AnalyseAudio::sonie(g, d, 48000));
}
BENCHMARK(sonie20Secondes)->Unit(benchmark::kMillisecond);

} // namespace
