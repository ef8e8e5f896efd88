/*
 * Loads the application's JSON information once, builds the controller from its version, and
 * starts it only if the signing key passes. `partage` chains `lireInfo`, `version` and the
 * constructor; `demarrer` later tests the stored object. Unreadable or malformed input becomes an
 * empty object, which has neither key nor version.
 */
#include "Zidedevovozez/Coeur/MisesAJour.hpp"

#include "Fondation/Chemins.hpp"
#include "Fondation/FichierAtomique.hpp"
#include "Zidedevovozez/Coeur/ControleurMisesAJourLinux.hpp"

namespace Zidedevovozez {

using Fondation::Json::Valeur;

MisesAJour::MisesAJour(Valeur info, std::unique_ptr<ControleurMisesAJour> controleur)
    : info_(info.is_object() ? std::move(info) : Valeur::object()), controleur_(std::move(controleur))
{}

MisesAJour& MisesAJour::partage()
{
    static MisesAJour instance = [] {
        const std::filesystem::path ressources = Fondation::dossierRessources();
        Valeur info = ressources.empty() ? Valeur::object() : lireInfo(ressources / "Info.json");
        // Read before `info` is moved into the instance below, which takes its content away.
        const std::string v = version(info);
        return MisesAJour(std::move(info), std::make_unique<ControleurMisesAJourLinux>(v));
    }();
    return instance;
}

Valeur MisesAJour::lireInfo(const std::filesystem::path& fichier)
{
    std::string contenu;
    // A true result means failure: the file could not be read.
    if (Fondation::lireFichier(fichier, contenu)) return Valeur::object();
    try {
        Valeur info = Fondation::Json::analyser(contenu);
        return info.is_object() ? info : Valeur::object();
    } catch (const Fondation::Json::ErreurJson&) {
        return Valeur::object();
    }
}

bool MisesAJour::cleValable(const Valeur& info)
{
    if (!info.is_object()) return false;
    const auto it = info.find(cleSignature);
    if (it == info.end() || !it->is_string()) return false;
    return it->get_ref<const std::string&>().find(marqueurProvisoire) == std::string::npos;
}

std::string MisesAJour::version(const Valeur& info)
{
    if (!info.is_object()) return {};
    const auto it = info.find(cleVersion);
    return it != info.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void MisesAJour::demarrer()
{
    // Only the scheduled checks depend on the key; `controleur()` hands out the controller
    // regardless.
    if (cleValable(info_)) controleur_->demarrer();
}

} // namespace Zidedevovozez
