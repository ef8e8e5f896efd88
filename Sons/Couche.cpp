/*
 * Converts a layer to and from a two-key JSON object; the path passes through `UrlFichier` and the
 * volume through `OutilsDescription` both ways, so the two methods must change together.
 */
#include "Sons/Couche.hpp"

#include "Fondation/Json.hpp"
#include "Sons/UrlFichier.hpp"

namespace Sons {

Fondation::Json::Valeur Couche::versJson() const
{
    Fondation::Json::Valeur v = Fondation::Json::Valeur::object();
    v["fichier"] = UrlFichier::ecrire(fichier);
    v["volume"] = OutilsDescription::pourJson(volume);
    return v;
}

Couche Couche::depuisJson(const Fondation::Json::Valeur& v)
{
    Couche c;
    c.fichier = UrlFichier::lire(Fondation::Json::lireTexte(v, "fichier"), "fichier");
    c.volume = OutilsDescription::lireFlottant(v, "volume");
    return c;
}

} // namespace Sons
