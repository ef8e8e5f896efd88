#include "Zidedevovozez/Coeur/DossierRaccourcis.hpp"

#include "Fondation/Chemins.hpp"
#include "Fondation/FichierAtomique.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Zidedevovozez {

namespace DossierRaccourcis {

namespace {

constexpr fs::perms permissionsRaccourci = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                           fs::perms::others_read | fs::perms::others_exec;

/// Whether the folder has an entry of that name, of any kind (a broken link counts).
bool present(const fs::path& chemin)
{
    std::error_code e;
    return fs::symlink_status(chemin, e).type() != fs::file_type::not_found;
}

/// Copies the shipped shortcut `nom` into `dossier` unless an entry of that name is there. Written under a hidden
/// name first, then linked to its own: the link fails rather than replace anything that appeared meanwhile, and a
/// half-written shortcut is never seen under its name.
bool poser(const fs::path& dossier, const fs::path& source, std::string_view nom)
{
    const fs::path cible = dossier / nom;
    if (present(cible)) return false;
    std::ifstream entree(source / nom, std::ios::binary);
    if (!entree) return false;
    const std::string contenu{std::istreambuf_iterator<char>(entree), std::istreambuf_iterator<char>()};
    if (entree.bad()) return false;
    const fs::path provisoire = dossier / ("." + std::string(nom) + "." + std::to_string(::getpid()));
    {
        std::ofstream sortie(provisoire, std::ios::binary | std::ios::trunc);
        if (!(sortie << contenu) || !sortie.flush()) {
            std::error_code e;
            fs::remove(provisoire, e);
            return false;
        }
    }
    std::error_code e;
    fs::permissions(provisoire, permissionsRaccourci, e);
    const bool pose = ::link(provisoire.c_str(), cible.c_str()) == 0;
    fs::remove(provisoire, e);
    return pose;
}

} // namespace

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
    for (std::string_view nom : {nomDebut, nomFin})
        poser(dossier, source, nom);
    return dossier;
}

std::vector<std::string> poserLivres(const fs::path& dossier, const fs::path& source)
{
    // The settings folder may not exist yet: it is made private, as the settings' own write makes it.
    (void)Fondation::creerDossierPrive(dossier);
    std::vector<std::string> poses;
    for (std::string_view nom : {nomDebut, nomFin})
        if (poser(dossier, source, nom)) poses.emplace_back(nom);
    return poses;
}

} // namespace DossierRaccourcis

fs::path ouvrirDossierRaccourcis()
{
    const fs::path ressources = Fondation::dossierRessources();
    // Without the shipped resources there is nothing to seed with; the folder is made all the same.
    return DossierRaccourcis::ouvrir(DossierRaccourcis::chemin(),
                                     ressources.empty() ? fs::path() : ressources / "raccourcis");
}

void poserRaccourcisLivres()
{
    const fs::path ressources = Fondation::dossierRessources();
    if (!ressources.empty()) DossierRaccourcis::poserLivres(DossierRaccourcis::chemin(), ressources / "raccourcis");
}

} // namespace Zidedevovozez
