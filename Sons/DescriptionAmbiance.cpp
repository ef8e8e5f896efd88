/*
 * Builds an ambience description in memory and carries it to and from JSON. Paths travel as text
 * through `UrlFichier`, layers and one-shot settings through their own `versJson` and
 * `depuisJson`, and reading ends in the same constructor that callers use.
 */
#include "Sons/DescriptionAmbiance.hpp"

#include "Fondation/Json.hpp"
#include "Sons/UrlFichier.hpp"

namespace Sons {

// `id` here is the member, already filled because it is declared before `reglagesPonctuels`;
// moving it below that field would hand `parDefaut` an unbuilt string.
DescriptionAmbiance::DescriptionAmbiance(std::string id_, std::vector<Couche> couches_,
                                         std::vector<std::filesystem::path> ponctuels_,
                                         std::optional<ReglagesPonctuels> reglagesPonctuels_, double fonduRaccord_)
    : id(std::move(id_)), couches(std::move(couches_)), ponctuels(std::move(ponctuels_)),
      reglagesPonctuels(reglagesPonctuels_ ? *reglagesPonctuels_ : ReglagesPonctuels::parDefaut(id)),
      fonduRaccord(fonduRaccord_)
{}

Fondation::Json::Valeur DescriptionAmbiance::versJson() const
{
    using Fondation::Json::Valeur;
    Valeur v = Valeur::object();
    v["id"] = id;
    Valeur listeCouches = Valeur::array();
    for (const Couche& c : couches)
        listeCouches.push_back(c.versJson());
    v["couches"] = std::move(listeCouches);
    Valeur listePonctuels = Valeur::array();
    for (const std::filesystem::path& p : ponctuels)
        listePonctuels.push_back(UrlFichier::ecrire(p));
    v["ponctuels"] = std::move(listePonctuels);
    // The resolved settings are written even when they came from `parDefaut`, so reading back does
    // not depend on the built-in values.
    v["reglagesPonctuels"] = reglagesPonctuels.versJson();
    v["fonduRaccord"] = fonduRaccord;
    return v;
}

// One statement per key fixes the reading order, which constructor arguments would not, so with
// several bad keys the first in declaration order is reported.
DescriptionAmbiance DescriptionAmbiance::depuisJson(const Fondation::Json::Valeur& v)
{
    namespace Json = Fondation::Json;
    std::string id = Json::lireTexte(v, "id");
    std::vector<Couche> couches = Json::lireTableau(
        v, "couches", [](const Json::Valeur& c) { return Couche::depuisJson(Json::objet(c, "couches")); });
    std::vector<std::filesystem::path> ponctuels = Json::lireTableau(v, "ponctuels", [](const Json::Valeur& p) {
        return UrlFichier::lire(Json::texte(p, "ponctuels"), "ponctuels");
    });
    ReglagesPonctuels reglages =
        ReglagesPonctuels::depuisJson(Json::objet(Json::requis(v, "reglagesPonctuels"), "reglagesPonctuels"));
    const double fondu = Json::lireNombre(v, "fonduRaccord");
    return DescriptionAmbiance(std::move(id), std::move(couches), std::move(ponctuels), reglages, fondu);
}

} // namespace Sons
