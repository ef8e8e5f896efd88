/*
 * Converts a pause kind to and from the text that JSON and streams share. Reading goes back
 * through the writing function, so both directions agree on the spelling.
 */
#include "Seance/PauseGenre.hpp"

#include <fmt/format.h>

namespace Seance {

std::string_view texte(PauseGenre genre)
{
    switch (genre) {
    case PauseGenre::courte:
        return "courte";
    case PauseGenre::longue:
        return "longue";
    }
    // Reached only by a value cast from outside the two cases.
    return "?";
}

std::optional<PauseGenre> lirePauseGenre(std::string_view t)
{
    // A kind missing from this list would be written but never read back.
    for (PauseGenre g : {PauseGenre::courte, PauseGenre::longue})
        if (texte(g) == t) return g;
    return std::nullopt;
}

Fondation::Json::Valeur versJson(PauseGenre genre)
{
    return std::string(texte(genre));
}

PauseGenre pauseGenreDepuisJson(const Fondation::Json::Valeur& v, std::string_view quoi)
{
    std::string t = Fondation::Json::texte(v, quoi);
    if (auto g = lirePauseGenre(t)) return *g;
    throw Fondation::Json::ErreurJson(fmt::format("« {} » n'est pas un genre de pause connu.", t));
}

std::ostream& operator<<(std::ostream& os, PauseGenre genre)
{
    return os << texte(genre);
}

} // namespace Seance
