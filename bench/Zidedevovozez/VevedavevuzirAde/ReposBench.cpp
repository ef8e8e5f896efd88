// What the real application costs when nothing, or little, happens: the CPU of its process tree and of the sound
// server, over `DUREE` seconds (60 by default) in each state, on a private X server with a window manager
// (Xvfb + Openbox), a private session bus and a private PulseAudio server whose only sink is a null one, suspended
// while nothing plays (module-suspend-on-idle, as on a desktop):
// 1. "fenêtre au repos": the main window shown and active, nothing touched (its mascot awake on the new-session
//    card, the intention field's caret blinking);
// 2. "séance sans son": a session started from the window with no sound chosen, the companion window shown;
// 3. "séance bruit rose + pluie": the same with pink noise and light rain chosen;
// 4. "pointeur qui bouge": the main window shown, the pointer moved in circles beside it all along (xdotool, 60
//    moves a second), as when the user works in another window: the awake mascot follows it with its eyes;
// 5. "fenêtre au repos, autre app devant": the main window shown while another application's window is active,
//    as when the user works elsewhere (the caret then stops blinking);
// 6. "séance dans l'encoche dessinée": state 2 with a drawn notch (ENCOCHE_VIRTUELLE=1): the mascot asleep in
//    the wing beside the notch, the notch itself drawn by the application.
// The window states are measured from 10 s after the window shows (the mascot's body has come to rest by then),
// the session states from 30 s after the start: the pour, the sounds' fade-in and the 20 s in which
// the mascot's eyes close are over.
// Each state is reached for real: settings seeded in a throw-away XDG_CONFIG_HOME, the intention typed into the
// window and the session started with Return.
//
// Several programs can be measured in one run (say the build before a change and after it): their launches
// alternate within each state and each round, so that a busier moment of the machine falls on all of them.
//
// Usage: banc_VevedavevuzirAde_ReposBench [PROGRAMME...]   (default: this build's application)
//   DUREE   seconds measured per state (default 60)
//   TOURS   rounds (default 1)
//   ETATS   the states to measure, by their number 1 to 6 (default "123456")
//   SONDE   a command run by `sh -c 'exec …'` for the time of each measure, "{pid}" replaced by the application's
//           process, "{serveur}" by the sound server's and "{etat}" by the state's number, ended by SIGTERM, its output
//           on the error output: say "strace -c -f -o /tmp/etat-{etat}.txt -p {pid}" or "perf record -g -o
//           /tmp/etat-{etat}.data -p {pid}". A probed run's figures include the probe's cost to the application: take
//           them from a run without.
// CPU is counted two ways, each as a share of one core over the real time measured: the process's utime + stime
// from /proc (the application's descendants included, the sound server on its own), in ticks of 10 ms (over 60 s,
// 0.017 % each); and, where `perf stat` can count a process (`perf` installed and allowed), its on-CPU time
// (`task-clock`, in nanoseconds, the threads and children started during the measure included): the figure to
// compare. perf also counts how often each side went to sleep and woke up (its context switches, per second):
// where each wake-up's price swings with the machine (a virtual machine's, say), the steadier figure of what a
// change saved. Each line of the rounds also gives the machine's load average at the end of the measure, since the
// figures mean little on a machine busy with other work.

#include "Plateforme/support/ApplicationSurBureau.hpp"
#include "Plateforme/support/BureauX11DeTest.hpp"
#include "Signaux/Sources/support/Processus.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"
#include "commun/DossierTemporaire.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Horloge = std::chrono::steady_clock;
namespace fs = std::filesystem;

double variable(const char* nom, double defaut)
{
    const char* valeur = std::getenv(nom);
    return valeur != nullptr ? std::atof(valeur) : defaut;
}

/// `racine` and every process below it, now.
std::set<pid_t> arbre(pid_t racine)
{
    std::map<pid_t, std::vector<pid_t>> enfants;
    if (DIR* proc = ::opendir("/proc")) {
        while (const dirent* e = ::readdir(proc)) {
            const pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
            if (pid <= 0) continue;
            const std::string parent = Essai::champStat(pid, 4);
            if (!parent.empty()) enfants[static_cast<pid_t>(std::stoi(parent))].push_back(pid);
        }
        ::closedir(proc);
    }
    std::set<pid_t> tous{racine};
    std::vector<pid_t> aVoir{racine};
    while (!aVoir.empty()) {
        const pid_t p = aVoir.back();
        aVoir.pop_back();
        for (const pid_t enfant : enfants[p])
            if (tous.insert(enfant).second) aVoir.push_back(enfant);
    }
    return tous;
}

/// CPU seconds of a process tree, counted per process so that one that ends during the measure is not lost.
struct CompteurArbre
{
    pid_t racine;
    std::map<pid_t, double> depart;

    explicit CompteurArbre(pid_t r) : racine(r)
    {
        for (const pid_t p : arbre(racine))
            depart[p] = Essai::tempsProcesseur(p).value_or(0);
    }
    double depuis() const
    {
        double total = 0;
        for (const pid_t p : arbre(racine)) {
            const auto it = depart.find(p);
            total += Essai::tempsProcesseur(p).value_or(0) - (it != depart.end() ? it->second : 0.0);
        }
        return total;
    }
};

/// Whether `perf stat` counts a process's on-CPU time on this machine.
bool perfDisponible()
{
    return Essai::programmeDisponible("perf") &&
           Essai::executer({"perf", "stat", "-e", "task-clock", "-x,", "-o", "/dev/null", "true"}, {}, 10);
}

/// `perf stat` counting the on-CPU time of some processes (and of what they start meanwhile) for `duree` seconds.
class CompteurPerf
{
public:
    /// What perf counted: seconds on a processor, and how many times the processes went to sleep and woke up
    /// (context switches: on a virtual machine whose price per wake-up swings, the steadier figure).
    struct Compte
    {
        double secondes = 0;
        double reveils = 0;
    };

    CompteurPerf(const std::set<pid_t>& pids, double duree, const fs::path& fichier) : fichier_(fichier)
    {
        std::string liste;
        for (const pid_t p : pids)
            liste += (liste.empty() ? "" : ",") + std::to_string(p);
        processus_ = std::make_unique<Essai::Processus>(
            std::vector<std::string>{"perf", "stat", "-e", "task-clock,context-switches", "-x,", "-o", fichier.string(),
                                     "-p", liste, "--", "sleep", fmt::format("{:.3f}", duree)});
    }

    /// Once `perf` has ended (waiting up to 10 s for it); absent when it counted nothing readable.
    std::optional<Compte> compte()
    {
        for (int i = 0; i < 200 && processus_->enVie(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::ifstream f(fichier_);
        std::string ligne;
        std::optional<Compte> compte;
        while (std::getline(f, ligne)) {
            const bool temps = ligne.find(",task-clock,") != std::string::npos;
            if (!temps && ligne.find(",context-switches,") == std::string::npos) continue;
            if (!compte) compte = Compte{};
            // "<not counted>": the processes never ran while counted.
            const double valeur = ligne.rfind("<not counted>", 0) == 0 ? 0.0 : std::atof(ligne.c_str());
            if (temps)
                compte->secondes = valeur / 1000; // milliseconds
            else
                compte->reveils = valeur;
        }
        return compte;
    }

private:
    fs::path fichier_;
    std::unique_ptr<Essai::Processus> processus_;
};

/// The one-minute load average of the machine.
double chargeMachine()
{
    std::ifstream f("/proc/loadavg");
    double charge = 0;
    f >> charge;
    return charge;
}

struct Mesure
{
    double application = 0; // percent of one core, from /proc
    double serveur = 0;
    std::optional<double> applicationPerf; // percent of one core, on-CPU time from perf
    std::optional<double> serveurPerf;
    std::optional<double> applicationReveils; // wake-ups per second, from perf
    std::optional<double> serveurReveils;
    double charge = 0;
    bool valide = false;
};

class Banc
{
public:
    Banc(Essai::BureauX11DeTest& bureau, Essai::BusDeTest& bus, Essai::PulseDeTest& pulse, double duree,
         std::string sonde, bool perf)
        : bureau_(bureau), bus_(bus), pulse_(pulse), duree_(duree), sonde_(std::move(sonde)), perf_(perf)
    {}

    Mesure mesurer(const std::string& programme, int etat)
    {
        Essai::DossierTemporaire maison;
        std::vector<std::string> sons;
        if (etat == 3) sons = {"bruit-rose", "pluie-legere"};
        ecrirePreferences(maison.chemin(), sons);
        auto environnement = Essai::environnementApplication(maison.chemin(), bureau_.affichage(), bus_.adresse());
        // The application's own choice of SDL's driver (no PipeWire in its runtime folder: PulseAudio).
        environnement["SDL_AUDIODRIVER"] = "";
        environnement["PULSE_SERVER"] = pulse_.serveur();
        if (etat == 6) environnement["ENCOCHE_VIRTUELLE"] = "1";
        Essai::Processus application({programme}, environnement, (maison.chemin() / "sortie.log").string());
        Mesure resultat;
        // With a notch there is no main window: the session panel opens under the wing instead.
        const bool encoche = etat == 6;
        const bool montree = encoche ? xdotool({"search", "--sync", "--onlyvisible", "--class", "^zidedevovozez$"}, 15)
                                     : xdotool({"search", "--sync", "--onlyvisible", "--name", "^Zidedevovozez$"}, 15);
        if (!montree) {
            std::fprintf(stderr, "la fenêtre de %s ne s'est pas montrée\n", programme.c_str());
            return resultat;
        }
        // The launch's own work done, and the mascot's body, which moves for a few seconds after the window
        // shows, come to rest.
        std::this_thread::sleep_for(std::chrono::seconds(10));
        if (etat == 2 || etat == 3 || etat == 6) {
            if (!commencerSeance(maison.chemin(), encoche)) {
                std::fprintf(stderr, "la séance de %s n'a pas commencé\n", programme.c_str());
                return resultat;
            }
            std::this_thread::sleep_for(std::chrono::seconds(30));
        }
        std::unique_ptr<Essai::Processus> souris;
        if (etat == 4) souris = promenerLePointeur();
        std::unique_ptr<Essai::Processus> autre;
        if (etat == 5) {
            autre = std::make_unique<Essai::Processus>(
                std::vector<std::string>{"xmessage", "-geometry", "300x100+40+40", "Une autre application"},
                std::map<std::string, std::string>{{"DISPLAY", bureau_.affichage()}});
            xdotool({"search", "--sync", "--onlyvisible", "--name", "^xmessage$", "windowactivate", "--sync"}, 10);
            std::this_thread::sleep_for(std::chrono::seconds(2));
        }

        std::unique_ptr<Essai::Processus> sonde;
        if (!sonde_.empty()) sonde = sonder(application.pid(), etat);
        std::unique_ptr<CompteurPerf> perfApplication;
        std::unique_ptr<CompteurPerf> perfServeur;
        if (perf_) {
            perfApplication = std::make_unique<CompteurPerf>(arbre(application.pid()), duree_,
                                                             maison.chemin() / "perf-application.txt");
            perfServeur = std::make_unique<CompteurPerf>(std::set<pid_t>{pulse_.pid()}, duree_,
                                                         maison.chemin() / "perf-serveur.txt");
        }
        const CompteurArbre compteur(application.pid());
        const double serveur0 = Essai::tempsProcesseur(pulse_.pid()).value_or(0);
        const auto t0 = Horloge::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(duree_));
        const double reel = std::chrono::duration<double>(Horloge::now() - t0).count();
        resultat.application = 100 * compteur.depuis() / reel;
        resultat.serveur = 100 * (Essai::tempsProcesseur(pulse_.pid()).value_or(0) - serveur0) / reel;
        resultat.charge = chargeMachine();
        resultat.valide = application.enVie();
        if (perf_) {
            // perf counts over its own `duree_`, started just before.
            if (const auto a = perfApplication->compte()) {
                resultat.applicationPerf = 100 * a->secondes / duree_;
                resultat.applicationReveils = a->reveils / duree_;
            }
            if (const auto s = perfServeur->compte()) {
                resultat.serveurPerf = 100 * s->secondes / duree_;
                resultat.serveurReveils = s->reveils / duree_;
            }
        }
        if (sonde) sonde->arreter();
        if (souris) souris->arreter();
        if (autre) autre->arreter();
        application.arreter();
        return resultat;
    }

private:
    static void ecrirePreferences(const fs::path& maison, const std::vector<std::string>& sons)
    {
        std::string liste;
        for (const auto& s : sons)
            liste += (liste.empty() ? "\"" : ", \"") + s + "\"";
        Essai::ecrire(maison / "reglages/Zidedevovozez/preferences.json", "{\n  \"sonsActifs\": [" + liste + "]\n}\n");
    }

    /// Types the intention into the main window, or with a notch into the session panel (the largest of the
    /// application's windows: its other ones, the notch, the wing and the toast, carry the same name), and starts.
    bool commencerSeance(const fs::path& maison, bool encoche)
    {
        if (encoche) {
            const std::string panneau = "for w in $(xdotool search --onlyvisible --class '^zidedevovozez$'); do "
                                        "xdotool getwindowgeometry $w | sed -n 's/.*Geometry: \\([0-9]*\\)x\\([0-9]*\\)"
                                        "/\\1 \\2 '$w'/p'; done | awk '{print $1 * $2, $3}' | sort -n | tail -1 | "
                                        "cut -d' ' -f2";
            Essai::executer({"sh", "-c", "xdotool windowactivate --sync $(" + panneau + ")"},
                            {{"DISPLAY", bureau_.affichage()}}, 10);
        } else {
            xdotool({"search", "--onlyvisible", "--name", "^Zidedevovozez$", "windowactivate", "--sync"});
        }
        xdotool({"type", "--delay", "15", "Mesurer la séance"});
        xdotool({"key", "Return"});
        const auto enCours = maison / "donnees/Zidedevovozez/seance-en-cours.json";
        for (int i = 0; i < 100 && !fs::exists(enCours); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return fs::exists(enCours);
    }

    /// One xdotool running for the whole measure: the pointer goes round a circle of 150 pixels right of the main
    /// window (which stands in the middle of the screen, 420 wide), 60 moves a second. Over the window itself Qt
    /// would handle each move as well (hover), which is not the mascot's cost. The moves are relative, as a
    /// mouse's: an absolute `mousemove` warps the pointer, which no input device reports.
    std::unique_ptr<Essai::Processus> promenerLePointeur() const
    {
        xdotool({"mousemove", "1400", "491"});
        std::vector<std::string> arguments{"xdotool"};
        const int moves = static_cast<int>(std::ceil((duree_ + 2) * 60));
        long x = 1400, y = 491;
        for (int k = 1; k <= moves; ++k) {
            const double angle = 2 * std::numbers::pi * k / 180.0; // one turn in 3 s
            const long cx = 1250 + std::lround(150 * std::cos(angle));
            const long cy = 491 + std::lround(150 * std::sin(angle));
            arguments.insert(arguments.end(), {"mousemove_relative", "--", std::to_string(cx - x),
                                               std::to_string(cy - y), "sleep", "0.0167"});
            x = cx;
            y = cy;
        }
        return std::make_unique<Essai::Processus>(arguments,
                                                  std::map<std::string, std::string>{{"DISPLAY", bureau_.affichage()}});
    }

    std::unique_ptr<Essai::Processus> sonder(pid_t pid, int etat) const
    {
        std::string commande = sonde_;
        for (const auto& [cle, valeur] :
             {std::pair<std::string, std::string>{"{pid}", std::to_string(pid)},
              std::pair<std::string, std::string>{"{serveur}", std::to_string(pulse_.pid())},
              std::pair<std::string, std::string>{"{etat}", std::to_string(etat)}})
            for (auto at = commande.find(cle); at != std::string::npos; at = commande.find(cle, at + valeur.size()))
                commande.replace(at, cle.size(), valeur);
        auto processus =
            std::make_unique<Essai::Processus>(std::vector<std::string>{"sh", "-c", "exec " + commande + " 1>&2"},
                                               std::map<std::string, std::string>{}, "/dev/stderr");
        std::this_thread::sleep_for(std::chrono::seconds(1)); // attached before the measure starts
        return processus;
    }

    bool xdotool(std::vector<std::string> arguments, double secondes = 5) const
    {
        return Essai::xdotool(bureau_.affichage(), std::move(arguments), secondes);
    }

    Essai::BureauX11DeTest& bureau_;
    Essai::BusDeTest& bus_;
    Essai::PulseDeTest& pulse_;
    double duree_;
    std::string sonde_;
    bool perf_;
};

const char* const nomsEtats[] = {"",
                                 "fenêtre au repos",
                                 "séance sans son",
                                 "séance bruit rose + pluie",
                                 "pointeur qui bouge",
                                 "fenêtre au repos, autre app devant",
                                 "séance dans l'encoche dessinée"};

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> programmes(argv + 1, argv + argc);
    if (programmes.empty()) programmes.push_back(ZDZ_APPLICATION);
    const double duree = variable("DUREE", 60);
    const int tours = static_cast<int>(variable("TOURS", 1));
    const char* etatsVoulus = std::getenv("ETATS");
    const std::string etats = etatsVoulus != nullptr ? etatsVoulus : "123456";

    std::string erreur;
    auto bureau = Essai::BureauX11DeTest::demarrer(erreur, "1512x982");
    std::unique_ptr<Essai::BusDeTest> bus;
    std::unique_ptr<Essai::PulseDeTest> pulse;
    if (bureau) bus = Essai::BusDeTest::demarrer(erreur);
    if (bus) pulse = Essai::PulseDeTest::demarrer(erreur);
    if (!pulse) {
        std::fprintf(stderr, "%s\n", erreur.c_str());
        return 1;
    }
    // As a desktop's server does, the null sink and source are suspended while nobody plays or records: without
    // it they would render silence all along, a cost of the server's own that no state of the application changes.
    if (!Essai::executer({"pactl", "--server=" + pulse->serveur(), "load-module", "module-suspend-on-idle"}))
        std::fprintf(stderr, "le serveur de son garde ses périphériques éveillés (module-suspend-on-idle absent)\n");
    const char* sonde = std::getenv("SONDE");
    const bool perf = perfDisponible();
    if (!perf) std::fprintf(stderr, "perf stat ne compte pas ici : le temps processeur vient de /proc seul\n");
    Banc banc(*bureau, *bus, *pulse, duree, sonde != nullptr ? sonde : "", perf);

    // results[state][program]: one measure per round.
    std::map<int, std::map<std::size_t, std::vector<Mesure>>> resultats;
    for (int tour = 0; tour < tours; ++tour) {
        for (const char c : etats) {
            const int etat = c - '0';
            if (etat < 1 || etat > 6) continue;
            for (std::size_t i = 0; i < programmes.size(); ++i) {
                // Alternate the order from one round to the next as well.
                const std::size_t p = (tour % 2 == 0) ? i : programmes.size() - 1 - i;
                const Mesure m = banc.mesurer(programmes[p], etat);
                resultats[etat][p].push_back(m);
                std::string ligne = fmt::format("tour {}, {}, {} : application {:.3f} %, serveur de son {:.3f} %",
                                                tour + 1, nomsEtats[etat], programmes[p], m.application, m.serveur);
                if (m.applicationPerf && m.serveurPerf)
                    ligne += fmt::format(" ; en temps processeur (perf) : application {:.3f} %, serveur {:.3f} %",
                                         *m.applicationPerf, *m.serveurPerf);
                if (m.applicationReveils && m.serveurReveils)
                    ligne += fmt::format(" ; réveils par seconde : application {:.1f}, serveur {:.1f}",
                                         *m.applicationReveils, *m.serveurReveils);
                ligne += fmt::format(" ; charge de la machine {:.1f}{}", m.charge, m.valide ? "" : " (non valide)");
                std::fprintf(stderr, "%s\n", ligne.c_str());
            }
        }
    }

    // Means over the valid rounds; with perf, the on-CPU figures, and their smallest and largest sum over the rounds.
    std::printf("%s\n", fmt::format("{:<36} {:<50} {:>9} {:>9} {:>9} {:>9} {:>9} {:>9} {:>15} {:>9} {:>9}", "état",
                                    "programme", "app %", "serveur %", "ensemble", "app perf", "serv perf", "ens perf",
                                    "ens perf min-max", "app rév/s", "serv rév/s")
                            .c_str());
    for (const auto& [etat, parProgramme] : resultats) {
        for (const auto& [p, mesures] : parProgramme) {
            double a = 0, s = 0, ap = 0, sp = 0, ar = 0, sr = 0;
            double minimum = std::numeric_limits<double>::infinity(), maximum = -minimum;
            int n = 0, nPerf = 0, nReveils = 0;
            for (const Mesure& m : mesures) {
                if (!m.valide) continue;
                a += m.application;
                s += m.serveur;
                ++n;
                if (m.applicationPerf && m.serveurPerf) {
                    ap += *m.applicationPerf;
                    sp += *m.serveurPerf;
                    minimum = std::min(minimum, *m.applicationPerf + *m.serveurPerf);
                    maximum = std::max(maximum, *m.applicationPerf + *m.serveurPerf);
                    ++nPerf;
                }
                if (m.applicationReveils && m.serveurReveils) {
                    ar += *m.applicationReveils;
                    sr += *m.serveurReveils;
                    ++nReveils;
                }
            }
            std::string ligne = fmt::format("{:<36} {:<50}", nomsEtats[etat], programmes[p]);
            if (n == 0) {
                std::printf("%s %9s\n", ligne.c_str(), "—");
                continue;
            }
            ligne += fmt::format(" {:>9.3f} {:>9.3f} {:>9.3f}", a / n, s / n, (a + s) / n);
            if (nPerf > 0)
                ligne += fmt::format(" {:>9.3f} {:>9.3f} {:>9.3f} {:>7.3f}-{:<7.3f}", ap / nPerf, sp / nPerf,
                                     (ap + sp) / nPerf, minimum, maximum);
            if (nReveils > 0) ligne += fmt::format(" {:>9.1f} {:>9.1f}", ar / nReveils, sr / nReveils);
            std::printf("%s\n", ligne.c_str());
        }
    }
    return 0;
}
