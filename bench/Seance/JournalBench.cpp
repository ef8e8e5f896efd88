// Loading a journal day of nearly the largest size the journal reads (16 MB): reading, parsing and decoding
// every summary, as at every launch and every change of day.

#include "Fondation/FichierAtomique.hpp"
#include "Fondation/HorlogeReglable.hpp"
#include "Fondation/Json.hpp"
#include "Seance/Journal.hpp"
#include "commun/DossierTemporaire.hpp"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using Fondation::Instant;

// 16,711,680 bytes. The 64 KiB left free take up what the estimate below misses: summary numbers
// of more than one digit.
constexpr std::size_t tailleVisee = 16 * 1024 * 1024 - 64 * 1024;

// A finished session whose figures agree: 6,000.5 s of work and 1,199.5 s of pause make the 7,200
// s it lasted, and 5,400.25 s focused plus 600.25 s of décrochage make the work.
Seance::Bilan bilan(Instant debut, int n)
{
    Seance::Bilan b;
    b.id = Fondation::Uuid::aleatoire();
    b.journee = "2026-12-07";
    b.intention = "Relire le chapitre " + std::to_string(n) + " et reprendre les notes de la réunion";
    b.mode = Seance::ModeDeSeance::pomodoro(Seance::ReglagesPomodoro::parDefaut());
    b.debut = debut;
    b.fin = debut + 7200;
    b.travailPrevu = 6000;
    b.dureePrevue = 6900;
    b.dureeReelle = 7200;
    b.tempsDeTravail = 6000.5;
    b.tempsDePause = 1199.5;
    b.tempsConcentre = 5400.25;
    b.decrochages = 3;
    b.tempsDecroche = 600.25;
    b.cyclesTermines = 4;
    for (int i = 0; i < 3; ++i)
        b.pensees.push_back({Fondation::Uuid::aleatoire(), "Penser à rappeler l'imprimeur", debut + 60.0 * i});
    b.ceQueJaiFait = "Chapitre relu, notes reprises";
    return b;
}

// A day file of about 16 MB, just under the journal's limit.
void chargerUneJourneeDeSeizeMo(benchmark::State& state)
{
    Essai::DossierTemporaire dossier;
    const Instant midi{1796644800}; // 2026-12-07T12:00:00Z
    // The clock stays at noon, so the day cannot change during the run. Its date, the `journee`
    // fields and the file's name must agree, or the count checked below would not match.
    auto horloge = std::make_shared<Fondation::HorlogeReglable>(midi);
    Seance::Journal::FichierJournee fichier;
    fichier.journee = "2026-12-07";
    // The size one more summary adds, indentation in the day file included.
    fichier.seances = {bilan(midi, 0)};
    const std::size_t un = Fondation::Json::ecrire(Seance::versJson(fichier)).size();
    fichier.seances.push_back(bilan(midi, 1));
    const std::size_t parBilan = Fondation::Json::ecrire(Seance::versJson(fichier)).size() - un;
    // Numbers 0 and 1 are already in. If a summary added 1,000 bytes, the file would hold 16,711
    // of them.
    for (std::size_t n = 2; n < tailleVisee / parBilan; ++n)
        fichier.seances.push_back(bilan(midi, static_cast<int>(n)));
    const std::string texte = Fondation::Json::ecrire(Seance::versJson(fichier));
    fs::create_directories(dossier.chemin() / "journees");
    if (Fondation::ecrireFichierAtomique(dossier.chemin() / "journees" / "2026-12-07.json", texte)) std::abort();

    for (auto _ : state) {
        // A new journal for each pass, so that loading the day is timed and not a second look at
        // one already in memory.
        Seance::Journal journal(dossier.chemin(), horloge, 4, Seance::Calendrier::utc());
        // A file refused or partly read could load faster, and its time would mean nothing.
        if (journal.seancesDuJour().size() != fichier.seances.size()) state.SkipWithError("journée mal relue");
        benchmark::DoNotOptimize(journal.seancesDuJour().data());
    }
    state.counters["octets"] = static_cast<double>(texte.size());
    state.counters["seances"] = static_cast<double>(fichier.seances.size());
}

} // namespace

// Three loads per repetition, nine in all. With a fixed count there are no trial runs, each of
// which would generate and write the file again.
BENCHMARK(chargerUneJourneeDeSeizeMo)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);
