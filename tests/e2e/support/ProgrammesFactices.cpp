/*
 * Builds a PATH out of two folders of symbolic links, one for the played programs and one for real
 * system tools, then reads back what was called. The constructor lays out the folders and the
 * `maniere` file, and a process started with `environnement()` finds its programs there. The
 * PROGRAMMES_FACTICES variable names the folder where `appels` reads the log, and is also the mark
 * by which `enCours` recognises the processes `arreter` kills. Only the two paths are kept: calls
 * and processes are read afresh each time.
 */
#include "e2e/support/ProgrammesFactices.hpp"

#include "commun/Texte.hpp"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

namespace Essai {

namespace {

namespace fs = std::filesystem;

const fs::path programme = fs::path(ZDZ_SOURCE_DIR) / "tests/e2e/services/programme-factice";

/// What the shortcuts run besides the desktops' programs (printf, command and the rest are the shell's own).
const std::vector<std::string> outils{"mkdir", "rmdir", "rm", "mv", "sleep", "date"};

} // namespace

const std::vector<std::string>& ProgrammesFactices::noms()
{
    static const std::vector<std::string> liste{"gsettings",    "xfconf-query",  "dunstctl", "makoctl",
                                                "kreadconfig5", "kwriteconfig5", "gdbus"};
    return liste;
}

ProgrammesFactices::ProgrammesFactices(const fs::path& dossier, const std::string& maniere, bool presents)
    : programmes_(dossier / "programmes"), outils_(dossier / "outils")
{
    fs::create_directories(programmes_);
    fs::create_directories(outils_);
    for (const auto& outil : outils)
        for (const char* racine : {"/usr/bin/", "/bin/"})
            if (fs::exists(racine + outil)) {
                // This overload throws when the link exists, so `dossier` must not have served
                // before, and the break stops a tool found under both roots from being linked
                // twice.
                fs::create_symlink(racine + outil, outils_ / outil);
                break;
            }
    std::ofstream(programmes_ / "maniere") << maniere << "\n";
    rendrePresents(presents);
}

void ProgrammesFactices::rendrePresents(bool presents)
{
    for (const auto& nom : noms()) {
        std::error_code ignoree;
        // Removes the link, not the script it leads to; without this, a second call with
        // `presents` true would throw on the existing link.
        fs::remove(programmes_ / nom, ignoree);
        if (presents) fs::create_symlink(programme, programmes_ / nom);
    }
}

std::map<std::string, std::string> ProgrammesFactices::environnement() const
{
    return {{"PATH", programmes_.string() + ":" + outils_.string()}, {"PROGRAMMES_FACTICES", programmes_.string()}};
}

std::vector<ProgrammesFactices::Appel> ProgrammesFactices::appels() const
{
    std::vector<Appel> liste;
    for (const auto& ligne : lignes(lireTexte(programmes_ / "journal"))) {
        std::istringstream champs(ligne);
        Appel appel;
        // Extraction stops before the space, so "12.5 gdbus call" leaves " call" for getline, and
        // the leading space is dropped below.
        if (!(champs >> appel.instant >> appel.programme)) continue;
        std::getline(champs, appel.arguments);
        if (!appel.arguments.empty() && appel.arguments.front() == ' ') appel.arguments.erase(0, 1);
        liste.push_back(std::move(appel));
    }
    return liste;
}

void ProgrammesFactices::arreter() const
{
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Listed again after each round, since a process may have started another, which inherits the
    // variable, before it was killed.
    for (auto restants = enCours(); !restants.empty() && std::chrono::steady_clock::now() < fin; restants = enCours()) {
        for (const pid_t pid : restants)
            ::kill(pid, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::vector<pid_t> ProgrammesFactices::enCours() const
{
    const std::string marque = "PROGRAMMES_FACTICES=" + programmes_.string();
    std::vector<pid_t> liste;
    std::error_code erreur;
    for (const auto& entree : fs::directory_iterator("/proc", erreur)) {
        const std::string nom = entree.path().filename().string();
        if (nom.empty() || nom.find_first_not_of("0123456789") != std::string::npos) continue;
        // The variables are separated by null characters; a process of another user cannot be read.
        const std::string variables = lireTexte(entree.path() / "environ");
        for (std::size_t debut = 0; debut < variables.size();) {
            // The whole entry is compared, so a longer path with the same beginning does not
            // match; the minimum handles a last entry without its null.
            const auto fin = std::min(variables.find('\0', debut), variables.size());
            if (variables.compare(debut, fin - debut, marque) == 0) {
                liste.push_back(static_cast<pid_t>(std::stol(nom)));
                break;
            }
            debut = fin + 1;
        }
    }
    return liste;
}

} // namespace Essai
