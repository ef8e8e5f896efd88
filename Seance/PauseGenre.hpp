#pragma once

#include "Fondation/Json.hpp"

#include <optional>
#include <ostream>
#include <string_view>

namespace Seance {

/// The kind of a pause: short, or long after every n-th cycle.
enum class PauseGenre
{
    courte,
    longue,
};

/// The text value: "courte" or "longue".
std::string_view texte(PauseGenre genre);
/// The kind whose text value is `texte`; nothing for any other text.
std::optional<PauseGenre> lirePauseGenre(std::string_view texte);

/// Written as its text value.
Fondation::Json::Valeur versJson(PauseGenre genre);
/// Reads a text value; any other string or JSON type throws `Fondation::Json::ErreurJson`.
PauseGenre pauseGenreDepuisJson(const Fondation::Json::Valeur& v, std::string_view quoi = "genre de pause");

std::ostream& operator<<(std::ostream& os, PauseGenre genre);

} // namespace Seance
