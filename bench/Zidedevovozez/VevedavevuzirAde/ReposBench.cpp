// What the real application costs when nothing, or little, happens: the CPU of its process tree and of the sound
// server, over `DUREE` seconds (20 by default) in each of four states, on a private X server with a window manager
// (Xvfb + Openbox), a private session bus and a private PulseAudio server whose only sink is a null one:
// 1. "fenêtre au repos": the main window shown and active, nothing touched (its mascot awake on the new-session
//    card, the intention field's caret blinking);
// 2. "séance sans son": a session started from the window with no sound chosen, the companion window shown;
// 3. "séance bruit rose + pluie": the same with pink noise and light rain chosen;
// 4. "pointeur qui bouge": the main window shown, the pointer moved in circles beside it all along (xdotool, 60
//    moves a second), as when the user works in another window: the awake mascot follows it with its eyes;
// 5. "fenêtre au repos, autre app devant": the main window shown while another application's window is active,
//    as when the user works elsewhere (the caret then stops blinking).
// The session states are measured from 30 s after the start: the pour, the sounds' fade-in and the 20 s in which
// the mascot's eyes close are over.
// Each state is reached for real: settings seeded in a throw-away XDG_CONFIG_HOME, the intention typed into the
// window and the session started with Return.
//
// Several programs can be measured in one run (say the build before a change and after it): their launches
// alternate within each state and each round, so that a busier moment of the machine falls on all of them.
//
// Usage: banc_VevedavevuzirAde_ReposBench [PROGRAMME...]   (default: this build's application)
//   DUREE   seconds measured per state (default 20)
//   TOURS   rounds (default 1)
//   ETATS   the states to measure, by their number 1 to 5 (default "12345")
//   SONDE   a command run by `sh -c 'exec …'` for the time of each measure, "{pid}" replaced by the application's
//           process, "{serveur}" by the sound server's and "{etat}" by the state's number, ended by SIGTERM, its output
//           on the error output: say "strace -c -f -o /tmp/etat-{etat}.txt -p {pid}" or "perf record -g -o
//           /tmp/etat-{etat}.data -p {pid}". A probed run's figures include the probe's cost to the application: take
//           them from a run without.
// CPU is the process's utime + stime from /proc (the application's descendants included, the sound server on its
// own), as a share of one core over the real time measured.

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
#include <map>
#include <memory>
#include <numbers>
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

/// Field `numero` (1-based, as proc(5) counts them) of /proc/<pid>/stat; empty when the process is gone.
std::string champStat(pid_t pid, int numero)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    const std::string contenu((std::istreambuf_iterator<char>(f)), {});
    const auto fin = contenu.rfind(')');
    if (fin == std::string::npos) return {};
    // After the command's name in parentheses the fields are plain words, from the state (field 3) on.
    std::istringstream reste(contenu.substr(fin + 2));
    std::string champ;
    for (int i = 3; i <= numero && reste >> champ; ++i)
        if (i == numero) return champ;
    return {};
}

/// CPU seconds (user + system) of one process so far.
double tempsProcesseur(pid_t pid)
{
    const std::string u = champStat(pid, 14);
    const std::string s = champStat(pid, 15);
    if (u.empty() || s.empty()) return 0;
    return (std::stod(u) + std::stod(s)) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

/// `racine` and every process below it, now.
std::set<pid_t> arbre(pid_t racine)
{
    std::map<pid_t, std::vector<pid_t>> enfants;
    if (DIR* proc = ::opendir("/proc")) {
        while (const dirent* e = ::readdir(proc)) {
            const pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
            if (pid <= 0) continue;
            const std::string parent = champStat(pid, 4);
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
            depart[p] = tempsProcesseur(p);
    }
    double depuis() const
    {
        double total = 0;
        for (const pid_t p : arbre(racine)) {
            const auto it = depart.find(p);
            total += tempsProcesseur(p) - (it != depart.end() ? it->second : 0.0);
        }
        return total;
    }
};

struct Mesure
{
    double application = 0; // percent of one core
    double serveur = 0;
    bool valide = false;
};

class Banc
{
public:
    Banc(Essai::BureauX11DeTest& bureau, Essai::BusDeTest& bus, Essai::PulseDeTest& pulse, double duree,
         std::string sonde)
        : bureau_(bureau), bus_(bus), pulse_(pulse), duree_(duree), sonde_(std::move(sonde))
    {}

    Mesure mesurer(const std::string& programme, int etat)
    {
        Essai::DossierTemporaire maison;
        std::vector<std::string> sons;
        if (etat == 3) sons = {"bruit-rose", "pluie-legere"};
        ecrirePreferences(maison.chemin(), sons);
        auto environnement = Essai::environnementApplication(maison.chemin(), bureau_.affichage(), bus_.adresse());
        environnement["SDL_AUDIODRIVER"] = "pulseaudio";
        environnement["PULSE_SERVER"] = pulse_.serveur();
        Essai::Processus application({programme}, environnement, (maison.chemin() / "sortie.log").string());
        Mesure resultat;
        if (!xdotool({"search", "--sync", "--onlyvisible", "--name", "^Zidedevovozez$"}, 15)) {
            std::fprintf(stderr, "la fenêtre de %s ne s'est pas montrée\n", programme.c_str());
            return resultat;
        }
        std::this_thread::sleep_for(std::chrono::seconds(3)); // the launch's own work done
        if (etat == 2 || etat == 3) {
            if (!commencerSeance(maison.chemin())) {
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
        const CompteurArbre compteur(application.pid());
        const double serveur0 = tempsProcesseur(pulse_.pid());
        const auto t0 = Horloge::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(duree_));
        const double reel = std::chrono::duration<double>(Horloge::now() - t0).count();
        resultat.application = 100 * compteur.depuis() / reel;
        resultat.serveur = 100 * (tempsProcesseur(pulse_.pid()) - serveur0) / reel;
        resultat.valide = application.enVie();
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

    bool commencerSeance(const fs::path& maison)
    {
        xdotool({"search", "--onlyvisible", "--name", "^Zidedevovozez$", "windowactivate", "--sync"});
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
            std::make_unique<Essai::Processus>(std::vector<std::string>{"sh", "-c", "exec " + commande + " 1>&2"});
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
};

const char* const nomsEtats[] = {"",
                                 "fenêtre au repos",
                                 "séance sans son",
                                 "séance bruit rose + pluie",
                                 "pointeur qui bouge",
                                 "fenêtre au repos, autre app devant"};

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> programmes(argv + 1, argv + argc);
    if (programmes.empty()) programmes.push_back(ZDZ_APPLICATION);
    const double duree = variable("DUREE", 20);
    const int tours = static_cast<int>(variable("TOURS", 1));
    const char* etatsVoulus = std::getenv("ETATS");
    const std::string etats = etatsVoulus != nullptr ? etatsVoulus : "12345";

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
    const char* sonde = std::getenv("SONDE");
    Banc banc(*bureau, *bus, *pulse, duree, sonde != nullptr ? sonde : "");

    // results[state][program]: one measure per round.
    std::map<int, std::map<std::size_t, std::vector<Mesure>>> resultats;
    for (int tour = 0; tour < tours; ++tour) {
        for (const char c : etats) {
            const int etat = c - '0';
            if (etat < 1 || etat > 5) continue;
            for (std::size_t i = 0; i < programmes.size(); ++i) {
                // Alternate the order from one round to the next as well.
                const std::size_t p = (tour % 2 == 0) ? i : programmes.size() - 1 - i;
                const Mesure m = banc.mesurer(programmes[p], etat);
                resultats[etat][p].push_back(m);
                std::fprintf(stderr, "tour %d, %s, %s : application %.3f %%, serveur de son %.3f %%%s\n", tour + 1,
                             nomsEtats[etat], programmes[p].c_str(), m.application, m.serveur,
                             m.valide ? "" : " (non valide)");
            }
        }
    }

    std::printf("%s\n", fmt::format("{:<36} {:<60} {:>12} {:>12} {:>12}", "état", "programme", "application %",
                                    "serveur %", "ensemble %")
                            .c_str());
    for (const auto& [etat, parProgramme] : resultats) {
        for (const auto& [p, mesures] : parProgramme) {
            double a = 0, s = 0;
            int n = 0;
            for (const Mesure& m : mesures) {
                if (!m.valide) continue;
                a += m.application;
                s += m.serveur;
                ++n;
            }
            if (n == 0) {
                std::printf("%s\n", fmt::format("{:<36} {:<60} {:>12}", nomsEtats[etat], programmes[p], "—").c_str());
                continue;
            }
            std::printf("%s\n", fmt::format("{:<36} {:<60} {:>12.3f} {:>12.3f} {:>12.3f}", nomsEtats[etat],
                                            programmes[p], a / n, s / n, (a + s) / n)
                                    .c_str());
        }
    }
    return 0;
}
