/*
 * Keeps two optional booleans in a small JSON file and reads them back. Writing makes the folder
 * first, then replaces the file in one step; reading caps the size, parses, and turns a JSON error
 * into an absent result. Both directions share the same two keys, so a change to either key makes
 * files already written read as having no opinion there.
 */
#include "Plateforme/SouvenirApparence.hpp"

#include "Fondation/Chemins.hpp"
#include "Fondation/FichierAtomique.hpp"
#include "Fondation/Json.hpp"

#include <string>
#include <string_view>

namespace Plateforme {

namespace {

constexpr std::string_view cleSombre = "sombre";
constexpr std::string_view cleReduction = "reduireMouvements";

/// The boolean under `cle`; absent for null or a missing key. Any other type throws.
std::optional<bool> lireOpinion(const Fondation::Json::Valeur& objet, std::string_view cle)
{
    const Fondation::Json::Valeur* valeur = Fondation::Json::optionnel(objet, cle);
    if (valeur == nullptr) return std::nullopt;
    return Fondation::Json::booleen(*valeur, cle);
}

Fondation::Json::Valeur opinion(std::optional<bool> valeur)
{
    // Tests presence, not the value: a stored `false` stays `false`, and only an absent opinion
    // becomes null.
    return valeur ? Fondation::Json::Valeur(*valeur) : Fondation::Json::Valeur(nullptr);
}

} // namespace

std::filesystem::path SouvenirApparence::fichierParDefaut()
{
    return Fondation::dossierCache() / "apparence.json";
}

std::optional<SouvenirApparence> SouvenirApparence::lire(const std::filesystem::path& fichier)
{
    std::string contenu;
    // The file helpers used here convert to true on failure, hence the plain test here and the
    // negation when writing.
    if (Fondation::lireFichier(fichier, contenu, tailleMaximale)) return std::nullopt;
    try {
        const Fondation::Json::Valeur document = Fondation::Json::analyser(contenu);
        const Fondation::Json::Valeur& objet = Fondation::Json::objet(document, "apparence");
        // Other keys are ignored. `{"sombre": true}` gives true and an absent second value, still
        // a valid memory.
        return SouvenirApparence{lireOpinion(objet, cleSombre), lireOpinion(objet, cleReduction)};
    } catch (const Fondation::Json::ErreurJson&) {
        return std::nullopt;
    }
}

bool SouvenirApparence::ecrire(const std::filesystem::path& fichier) const
{
    if (Fondation::creerDossierPrive(fichier.parent_path())) return false;
    Fondation::Json::Valeur document = Fondation::Json::Valeur::object();
    document[std::string(cleSombre)] = opinion(sombre);
    document[std::string(cleReduction)] = opinion(reduireMouvements);
    return !Fondation::ecrireFichierAtomique(fichier, Fondation::Json::ecrire(document));
}

} // namespace Plateforme
