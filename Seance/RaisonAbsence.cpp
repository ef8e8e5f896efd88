/*
 * Converts an absence reason to and from the text used in JSON and on streams. Reading compares
 * against the writing function's output, so a reason's spelling is set in one place.
 */
#include "Seance/RaisonAbsence.hpp"

#include <fmt/format.h>

namespace Seance {

std::string_view texte(RaisonAbsence raison)
{
    switch (raison) {
    case RaisonAbsence::inactivite:
        return "inactivite";
    case RaisonAbsence::ecranVerrouille:
        return "ecranVerrouille";
    case RaisonAbsence::veille:
        return "veille";
    }
    // Only a number cast to the enum without matching a case gets here.
    return "?";
}

std::optional<RaisonAbsence> lireRaisonAbsence(std::string_view t)
{
    // A new reason must be added here as well as in the switch, or its own output is refused.
    for (RaisonAbsence r : {RaisonAbsence::inactivite, RaisonAbsence::ecranVerrouille, RaisonAbsence::veille})
        if (texte(r) == t) return r;
    return std::nullopt;
}

Fondation::Json::Valeur versJson(RaisonAbsence raison)
{
    return std::string(texte(raison));
}

RaisonAbsence raisonAbsenceDepuisJson(const Fondation::Json::Valeur& v, std::string_view quoi)
{
    std::string t = Fondation::Json::texte(v, quoi);
    if (auto r = lireRaisonAbsence(t)) return *r;
    throw Fondation::Json::ErreurJson(fmt::format("« {} » n'est pas une raison d'absence connue.", t));
}

std::ostream& operator<<(std::ostream& os, RaisonAbsence raison)
{
    return os << texte(raison);
}

} // namespace Seance
