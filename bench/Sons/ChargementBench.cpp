// Loading the generated ambiences: decoding, trimming, loop seam and loudness levelling, as the sound library
// does when the user switches an ambience on. Also the resampling of a file that is not at 48 kHz.

#include "Sons/CatalogueAmbiances.hpp"
#include "Sons/ChargeurAudio.hpp"
#include "Sons/support/AmbiancesProposees.hpp"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <sys/resource.h>

namespace {

/// The build's generated folder: resources/Sons beside bench/ (or $ZDZ_DOSSIER_SONS).
std::filesystem::path dossierSons()
{
    if (const char* d = std::getenv("ZDZ_DOSSIER_SONS")) return d;
    // Drops the file name, then two folders: /b/bench/Sons/banc gives /b/resources/Sons.
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().parent_path() / "resources" /
           "Sons";
}

const std::map<std::string, Sons::DescriptionAmbiance>& descriptions()
{
    // The inventory is read once, at the first call, and kept. If two descriptions shared an id,
    // the first would stay.
    static const std::map<std::string, Sons::DescriptionAmbiance> m = [] {
        std::map<std::string, Sons::DescriptionAmbiance> r;
        for (const Sons::DescriptionAmbiance& d : Sons::CatalogueAmbiances::inventaire(dossierSons()))
            r.emplace(d.id, d);
        return r;
    }();
    return m;
}

// Two channels of 4-byte samples: 20 s at 48 kHz, or 960,000 frames, make 7.68 MB. A buffer listed
// twice counts twice.
double octets(const Sons::AmbianceChargee& a)
{
    double total = 0;
    for (const auto* liste : {&a.couches, &a.ponctuels}) {
        for (const Sons::TamponPartage& t : *liste)
            total += 2.0 * sizeof(float) * static_cast<double>(t->longueur());
    }
    return total;
}

void rapporterMemoire(benchmark::State& etat, double octetsCharges)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    etat.counters["Mo_tampons"] = octetsCharges / 1e6;
    // Linux gives this peak in KiB for the whole process. It never falls, so it includes the
    // benchmarks run before: run one alone to read its own.
    etat.counters["Mo_RSS_max"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void charger(benchmark::State& etat, std::vector<std::string> ids)
{
    double total = 0;
    for (auto _ : etat) {
        // Starts again at each pass, so that the figure reported is that of one load, not of all
        // the iterations.
        total = 0;
        for (const std::string& id : ids) {
            // `at` throws if the inventory lacks the id. Each ambience goes out of scope before
            // the next is prepared, so the total for several is a sum, not what this loop holds at
            // once.
            const Sons::AmbianceChargee a = Sons::CatalogueAmbiances::preparer(descriptions().at(id));
            total += octets(a);
            benchmark::DoNotOptimize(a.couches.data());
        }
    }
    rapporterMemoire(etat, total);
}

void reechantillonner(benchmark::State& etat)
{
    // Twenty seconds of stereo at 44.1 kHz.
    const std::size_t n = 20 * 44100;
    std::vector<float> g(n);
    std::vector<float> d(n);
    for (std::size_t i = 0; i < n; ++i) {
        // About 351 Hz on the left and 491 Hz on the right, so the channels differ.
        g[i] = 0.3f * static_cast<float>(std::sin(0.05 * static_cast<double>(i)));
        d[i] = 0.3f * static_cast<float>(std::sin(0.07 * static_cast<double>(i)));
    }
    for (auto _ : etat) {
        const Sons::TamponPartage t = Sons::ChargeurAudio::reechantillonner(g, d, 44100, 48000, "essai.wav");
        benchmark::DoNotOptimize(t->gauche().data());
    }
    // Computed, not measured: 882,000 frames at 44.1 kHz become 960,000 at 48 kHz, 7.68 MB.
    rapporterMemoire(etat, 2.0 * sizeof(float) * 20 * 48000);
}

// Initialising this constant registers the benchmarks before main, with names built from the list
// of ids. The sounds' folder is not read until one of them runs.
const bool enregistres = [] {
    for (const std::string_view id : AmbiancesProposees::ids) {
        benchmark::RegisterBenchmark(("Chargement/" + std::string(id)).c_str(), charger,
                                     std::vector<std::string>{std::string(id)})
            ->Unit(benchmark::kMillisecond);
    }
    // A typical session: rain, a café and the forest together.
    benchmark::RegisterBenchmark("ChargementSeanceTypique/pluie-legere+cafe+foret-jour", charger,
                                 std::vector<std::string>{"pluie-legere", "cafe", "foret-jour"})
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Reechantillonnage/20s-44100-vers-48000", reechantillonner)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
