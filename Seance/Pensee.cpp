/*
 * Maps a noted thought to and from a JSON object, and prints it as that same JSON.
 */
#include "Seance/Pensee.hpp"

#include "Fondation/Json.hpp"

namespace Seance {

namespace Json = Fondation::Json;

Pensee Pensee::depuisJson(const Json::Valeur& v)
{
    Json::objet(v, "pensée");
    return Pensee{Json::lireUuid(v, "id"), Json::lireTexte(v, "texte"), Json::lireInstant(v, "instant")};
}

Json::Valeur versJson(const Pensee& pensee)
{
    return Json::Valeur{
        {"id", Json::valeur(pensee.id)}, {"texte", pensee.texte}, {"instant", Json::valeur(pensee.instant)}};
}

std::ostream& operator<<(std::ostream& os, const Pensee& pensee)
{
    // The replace handler substitutes U+FFFD for invalid UTF-8, where the strict default would
    // throw.
    return os << versJson(pensee).dump(-1, ' ', false, Fondation::Json::Valeur::error_handler_t::replace);
}

} // namespace Seance
