#include "Zidedevovozez/Coeur/DossierRaccourcis.hpp"

#include "Fondation/Chemins.hpp"
#include "Fondation/FichierAtomique.hpp"

#include <algorithm>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Zidedevovozez {

namespace DossierRaccourcis {

fs::path chemin()
{
    return Fondation::dossierConfiguration() / "raccourcis";
}

bool nomAccepte(std::string_view nom)
{
    return !nom.empty() && nom != "." && nom != ".." && nom.find('/') == std::string_view::npos &&
           nom.find('\0') == std::string_view::npos;
}

std::vector<std::string> lister(const fs::path& dossier)
{
    std::vector<std::string> noms;
    std::error_code erreur;
    for (fs::directory_iterator it(dossier, erreur), fin; !erreur && it != fin; it.increment(erreur)) {
        const std::string nom = it->path().filename().string();
        if (nom.starts_with('.') || nom.find_first_of("\n\r") != std::string::npos) continue;
        std::error_code e;
        if (!fs::is_regular_file(it->path(), e)) continue;
        if (::access(it->path().c_str(), X_OK) != 0) continue;
        noms.push_back(nom);
    }
    std::sort(noms.begin(), noms.end());
    return noms;
}

fs::path ouvrir(const fs::path& dossier, const fs::path& source)
{
    std::error_code erreur = Fondation::creerDossierPrive(dossier);
    if (source.empty() || !fs::is_empty(dossier, erreur) || erreur) return dossier;
    for (std::string_view nom : {nomDebut, nomFin}) {
        const fs::path cible = dossier / nom;
        std::error_code e;
        if (!fs::copy_file(source / nom, cible, fs::copy_options::none, e)) continue;
        fs::permissions(cible,
                        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec,
                        e);
    }
    return dossier;
}

} // namespace DossierRaccourcis

fs::path ouvrirDossierRaccourcis()
{
    const fs::path ressources = Fondation::dossierRessources();
    // Without the shipped resources there is nothing to seed with; the folder is made all the same.
    return DossierRaccourcis::ouvrir(DossierRaccourcis::chemin(),
                                     ressources.empty() ? fs::path() : ressources / "raccourcis");
}

} // namespace Zidedevovozez
