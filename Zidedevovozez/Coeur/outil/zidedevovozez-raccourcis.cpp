// zidedevovozez-raccourcis: the application's shortcuts tool.
//
//   zidedevovozez-raccourcis list        the names of the shortcuts, one per line
//   zidedevovozez-raccourcis run NOM     runs the shortcut NOM and exits with its status
//
// A shortcut is an executable file of the user's shortcuts folder ($XDG_CONFIG_HOME/Zidedevovozez/raccourcis).
// It is run directly, never through a shell, and stopped after a time limit so that a hung script cannot pile
// up behind every session. ZIDEDEVOVOZEZ_RACCOURCIS_LIMITE sets another limit, in seconds.

#include "Fondation/Nombres.hpp"
#include "Zidedevovozez/Coeur/DossierRaccourcis.hpp"
#include "Zidedevovozez/Coeur/Processus.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

using namespace Zidedevovozez;

namespace {

constexpr int codeUsage = 2;
constexpr int codeEchec = 1;

int usage()
{
    std::fputs("Utilisation : zidedevovozez-raccourcis list\n"
               "              zidedevovozez-raccourcis run NOM\n",
               stderr);
    return codeUsage;
}

double limite()
{
    if (const char* texte = std::getenv("ZIDEDEVOVOZEZ_RACCOURCIS_LIMITE")) {
        if (const auto valeur = Fondation::Nombres::lire(texte); valeur && *valeur > 0) return *valeur;
    }
    return DossierRaccourcis::limiteExecution;
}

int lister()
{
    for (const std::string& nom : DossierRaccourcis::lister(DossierRaccourcis::chemin()))
        std::printf("%s\n", nom.c_str());
    return std::fflush(stdout) == 0 ? 0 : codeEchec;
}

int lancer(std::string_view nom)
{
    if (!DossierRaccourcis::nomAccepte(nom)) {
        std::fprintf(stderr, "Nom de raccourci refusé : « %.*s ».\n", static_cast<int>(nom.size()), nom.data());
        return codeUsage;
    }
    const std::filesystem::path fichier = DossierRaccourcis::chemin() / nom;
    const pid_t pid = Processus::lancer(fichier, {}, Processus::herite, Processus::herite);
    if (pid < 0) {
        std::fprintf(stderr, "Le raccourci « %.*s » ne peut pas être lancé (%s).\n", static_cast<int>(nom.size()),
                     nom.data(), fichier.c_str());
        return codeEchec;
    }
    const int statut = Processus::attendre(pid, limite());
    if (statut >= 0 && WIFEXITED(statut)) return WEXITSTATUS(statut);
    if (statut >= 0 && WIFSIGNALED(statut)) return 128 + WTERMSIG(statut);
    return codeEchec;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string_view(argv[1]) == "list") return lister();
    if (argc == 3 && std::string_view(argv[1]) == "run") return lancer(argv[2]);
    return usage();
}
