// How soon a change the user makes is heard: the mixer and the real audio output on a private PulseAudio server
// whose only sink is a null one, its monitor recorded by `parec` as the loudspeaker would play it. Each control is
// timed from the call on the mixer to the moment the recording crosses halfway (in decibels) between the level
// before and the level after, in windows of 10 ms:
// - "volume général ↓/↑": the general volume from 1 to 0.25 and back (−12 dB);
// - "volume d'un son ↓/↑": one sound's volume the same way;
// - "son allumé" / "son éteint": a loud white noise added to, then removed from, a quiet pink one;
// - "pause" / "reprise": the session paused (the output then closes) and resumed.
// Fades are left out (0 s): a fade starts when the change is heard, and its start is what is timed.
// Every control is made from rest (`CALME` seconds after the last, 7 by default: the output holds its long buffer
// again) unless `CALME` says less. The mixer's deferred work runs on a manual scheduler that follows the clock.
//
// Usage: banc_Sons_LatenceControles
//   TOURS    rounds of the whole list (default 5)
//   CALME    seconds between two controls (default 7)
//   SERVEUR  "pipewire": a private PipeWire (its PulseAudio server, and its own protocol for SDL's PipeWire driver)
//            instead of a private PulseAudio
// The output is the application's: PulseAudio's protocol (SDL's drivers behind it, unused: the server answers), or
// SDL's when SDL_AUDIODRIVER names its drivers (SDL_AUDIODRIVER=pulseaudio: the output of the previous versions, its
// 32768-frame buffer and no drop).
// Prints each measure, then per control the median, the least and the most, in milliseconds, and the machine's
// load average at the end.

#include "Fondation/PlanificateurManuel.hpp"
#include "Sons/Melangeur.hpp"
#include "Sons/Pulse/SortieAudioPulse.hpp"
#include "Sons/SDL/SortieAudioSDL.hpp"
#include "Sons/support/ServeursDeSon.hpp"
#include "commun/DossiersPersonnelsTemporaires.hpp"
#include "commun/VariableTemporaire.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fmt/format.h>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Horloge = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr double frequence = 48000;
constexpr std::size_t fenetre = 480; // 10 ms

double variable(const char* nom, double defaut)
{
    const char* valeur = std::getenv(nom);
    return valeur != nullptr ? std::atof(valeur) : defaut;
}

/// The monitor recorded by `parec` through a pipe, each read noted with the moment it came, so that a moment of
/// the clock can be found in the recording.
class Enregistreur
{
public:
    explicit Enregistreur(const std::string& serveur)
    {
        int tube[2];
        if (::pipe2(tube, O_CLOEXEC) != 0) return;
        const std::string option = "--server=" + serveur;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(tube[1], STDOUT_FILENO);
            ::execlp("parec", "parec", option.c_str(), "--device=haut_parleur.monitor", "--raw", "--format=float32le",
                     "--rate=48000", "--channels=1", "--latency-msec=5", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(tube[1]);
        if (pid_ < 0) {
            ::close(tube[0]);
            return;
        }
        tube_ = ::fdopen(tube[0], "r");
        if (tube_ == nullptr) return;
        lecteur_ = std::thread([this] {
            std::vector<float> morceau(240);
            for (;;) {
                const std::size_t lus = std::fread(morceau.data(), sizeof(float), morceau.size(), tube_);
                if (lus == 0) return;
                std::lock_guard verrou(verrou_);
                echantillons_.insert(echantillons_.end(), morceau.begin(), morceau.begin() + std::ptrdiff_t(lus));
                arrivees_.emplace_back(Horloge::now(), echantillons_.size());
            }
        });
    }
    ~Enregistreur()
    {
        if (pid_ > 0) ::kill(pid_, SIGTERM);
        if (lecteur_.joinable()) lecteur_.join();
        if (tube_ != nullptr) std::fclose(tube_);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }

    bool enMarche() const { return tube_ != nullptr; }

    /// The sample being played at `instant`: from the read that came last before it.
    double indice(Horloge::time_point instant) const
    {
        std::lock_guard verrou(verrou_);
        auto it = std::upper_bound(arrivees_.begin(), arrivees_.end(), instant,
                                   [](Horloge::time_point t, const auto& a) { return t < a.first; });
        if (it == arrivees_.begin()) return 0;
        --it;
        return double(it->second) + std::chrono::duration<double>(instant - it->first).count() * frequence;
    }

    /// The mean power of the 10 ms windows from sample `de`, `n` of them (fewer at the end).
    std::vector<double> puissances(std::size_t de, std::size_t n) const
    {
        std::lock_guard verrou(verrou_);
        std::vector<double> p;
        for (std::size_t i = de; i + fenetre <= echantillons_.size() && p.size() < n; i += fenetre) {
            double s = 0;
            for (std::size_t j = i; j < i + fenetre; ++j)
                s += double(echantillons_[j]) * echantillons_[j];
            p.push_back(s / double(fenetre));
        }
        return p;
    }

private:
    pid_t pid_ = -1;
    FILE* tube_ = nullptr;
    std::thread lecteur_;
    mutable std::mutex verrou_;
    std::vector<float> echantillons_;
    std::vector<std::pair<Horloge::time_point, std::size_t>> arrivees_;
};

/// Milliseconds from `instant` to the moment the recording crosses halfway (in decibels) between the level of the
/// 300 ms before and the level 1.0 to 1.3 s after; a level of silence counts as 40 dB below the other. Absent when
/// the levels do not differ by 6 dB or the recording never crosses.
std::optional<double> latence(const Enregistreur& e, Horloge::time_point instant)
{
    const double i0 = e.indice(instant);
    const auto avant = e.puissances(static_cast<std::size_t>(std::max(0.0, i0 - 0.3 * frequence)), 30);
    const auto apres = e.puissances(static_cast<std::size_t>(i0 + 1.0 * frequence), 30);
    if (avant.size() < 30 || apres.size() < 30) return std::nullopt;
    const auto moyenne = [](const std::vector<double>& p) {
        double s = 0;
        for (double x : p)
            s += x;
        return s / double(p.size());
    };
    double niveauAvant = moyenne(avant);
    double niveauApres = moyenne(apres);
    const double plusFort = std::max(niveauAvant, niveauApres);
    niveauAvant = std::max(niveauAvant, plusFort * 1e-4);
    niveauApres = std::max(niveauApres, plusFort * 1e-4);
    if (std::fabs(10 * std::log10(niveauApres / niveauAvant)) < 6) return std::nullopt;
    const double seuil = std::sqrt(niveauAvant * niveauApres);
    const bool baisse = niveauApres < niveauAvant;
    const auto p = e.puissances(static_cast<std::size_t>(i0), 100);
    for (std::size_t k = 0; k + 2 < p.size(); ++k) {
        // Three windows in a row past the threshold: a noise's own swings do not count.
        const auto passe = [&](double x) { return baisse ? x < seuil : x > seuil; };
        if (passe(p[k]) && passe(p[k + 1]) && passe(p[k + 2]))
            return (double(k) * fenetre + fenetre / 2.0) / frequence * 1000;
    }
    return std::nullopt;
}

double charge()
{
    double un = -1;
    std::ifstream("/proc/loadavg") >> un;
    return un;
}

} // namespace

int main()
{
    std::string erreur;
    const char* genre = std::getenv("SERVEUR");
    const bool pipeWire = genre != nullptr && std::string(genre) == "pipewire";
    // The server's runtime folder, and the home where the client library finds it and keeps its files: the bench's own.
    const Essai::DossiersPersonnelsTemporaires personnels;
    const auto& dossiers = personnels.dossiers();
    const auto pulse = Sons::Essai::ServeurDeSon::demarrer(pipeWire ? Sons::Essai::ServeurDeSon::Genre::pipeWire
                                                                    : Sons::Essai::ServeurDeSon::Genre::pulseAudio,
                                                           dossiers.execution, erreur);
    if (!pulse) {
        std::fprintf(stderr, "%s\n", erreur.c_str());
        return 1;
    }
    const Essai::VariableTemporaire serveur("PULSE_SERVER", pulse->serveur());
    const int tours = static_cast<int>(variable("TOURS", 5));
    const double calme = variable("CALME", 7);
    const char* pilotes = std::getenv("SDL_AUDIODRIVER");
    const bool parSDL = pilotes != nullptr && *pilotes != '\0';
    std::printf("serveur : %s ; sortie : %s ; %d tours, %.1f s entre deux réglages\n",
                pipeWire ? "PipeWire" : "PulseAudio",
                parSDL ? "SDL (tampon de 32768 trames)" : "protocole de PulseAudio", tours, calme);

    Enregistreur enregistreur(pulse->serveur());
    if (!enregistreur.enMarche()) {
        std::fprintf(stderr, "parec n'a pas pu démarrer\n");
        return 1;
    }
    Fondation::PlanificateurManuel planificateur;
    Sons::Melangeur m(Sons::Melangeur::Mode::tempsReel, 7, planificateur,
                      parSDL ? Sons::SortieAudioSDL::fabrique()
                             : Sons::SortieAudioPulse::avecRepli({"SDL", Sons::SortieAudioSDL::fabrique()}));
    // The scheduler follows the clock: the mixer's deferred work and the output's answers run as they fall due.
    auto dernier = Horloge::now();
    const auto attendre = [&](double secondes) {
        const auto fin =
            Horloge::now() + std::chrono::duration_cast<Horloge::duration>(std::chrono::duration<double>(secondes));
        while (Horloge::now() < fin) {
            planificateur.attendreTour(0.01);
            const auto maintenant = Horloge::now();
            planificateur.avancer(std::chrono::duration<double>(maintenant - dernier).count());
            dernier = maintenant;
        }
    };

    using Son = Sons::Melangeur::Son;
    const Sons::IdentifiantSon rose = m.ajouter(Son::bruit(Sons::CouleurBruit::rose), 1.0f, std::nullopt, 0);
    m.commencerSeance(0);
    attendre(calme);

    struct Controle
    {
        const char* nom;
        std::function<void()> faire;
    };
    Sons::IdentifiantSon blanc{0};
    const std::vector<Controle> controles{
        {"volume général ↓", [&] { m.volumeGeneral(0.25f); }},
        {"volume général ↑", [&] { m.volumeGeneral(1.0f); }},
        {"volume d'un son ↓", [&] { m.regler(0.25f, rose); }},
        {"volume d'un son ↑", [&] { m.regler(1.0f, rose); }},
        {"son allumé",
         [&] {
             m.regler(0.05f, rose);
             attendre(calme);
             blanc = m.ajouter(Son::bruit(Sons::CouleurBruit::blanc), 1.0f, std::nullopt, 0);
         }},
        {"son éteint", [&] { m.retirer(blanc, 0); }},
        {"pause",
         [&] {
             m.regler(1.0f, rose);
             attendre(calme);
             m.mettreEnPause(0);
         }},
        {"reprise", [&] { m.reprendre(0); }},
    };
    std::map<std::string, std::vector<double>> mesures;
    std::vector<std::pair<std::string, Horloge::time_point>> instants;
    for (int tour = 0; tour < tours; ++tour) {
        for (const Controle& c : controles) {
            c.faire();
            instants.emplace_back(c.nom, Horloge::now());
            attendre(calme);
        }
    }
    attendre(1.5);
    for (const auto& [nom, instant] : instants) {
        const auto l = latence(enregistreur, instant);
        fmt::print("  {:<20} {}\n", nom, l ? fmt::format("{:.0f} ms", *l) : "non mesuré");
        if (l) mesures[nom].push_back(*l);
    }
    fmt::print("\n{:<20} {:>8} {:>8} {:>8} {:>4}\n", "réglage (ms)", "médiane", "min", "max", "n");
    for (const Controle& c : controles) {
        auto& v = mesures[c.nom];
        if (v.empty()) continue;
        std::sort(v.begin(), v.end());
        const double mediane = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
        fmt::print("{:<20} {:>8.0f} {:>8.0f} {:>8.0f} {:>4}\n", c.nom, mediane, v.front(), v.back(), v.size());
    }
    std::printf("charge moyenne : %.2f\n", charge());
    return 0;
}
