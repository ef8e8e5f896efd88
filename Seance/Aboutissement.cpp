/*
 * Converts a session's outcome to and from its text form, for JSON and for streams. Both
 * directions rest on texte(), so reading accepts exactly the words that writing produces.
 */
#include "Seance/Aboutissement.hpp"

#include <fmt/format.h>

namespace Seance {

std::string_view texte(Aboutissement aboutissement)
{
    switch (aboutissement) {
    case Aboutissement::terminee:
        return "terminee";
    case Aboutissement::inachevee:
        return "inachevee";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "?";
}

std::optional<Aboutissement> lireAboutissement(std::string_view t)
{
    // The comparison is exact: "Terminee" with a capital is not recognised and gives no value.
    for (Aboutissement a : {Aboutissement::terminee, Aboutissement::inachevee})
        if (texte(a) == t) return a;
    return std::nullopt;
}

Fondation::Json::Valeur versJson(Aboutissement aboutissement)
{
    return std::string(texte(aboutissement));
}

Aboutissement aboutissementDepuisJson(const Fondation::Json::Valeur& v, std::string_view quoi)
{
    std::string t = Fondation::Json::texte(v, quoi);
    if (auto a = lireAboutissement(t)) return *a;
    throw Fondation::Json::ErreurJson(fmt::format("« {} » n'est pas un aboutissement connu.", t));
}

std::ostream& operator<<(std::ostream& os, Aboutissement aboutissement)
{
    return os << texte(aboutissement);
}

} // namespace Seance
