#pragma once

#include "Fondation/Json.hpp"

#include <optional>
#include <ostream>
#include <string_view>

namespace Seance {

/// How a recorded session ended. A false start is never recorded, so it has no case here.
enum class Aboutissement
{
    terminee,  ///< the planned work was done, or the session had no planned end
    inachevee, ///< ended before its planned work was done
};

/// The text value, equal to the case's name ("terminee", "inachevee").
std::string_view texte(Aboutissement aboutissement);
/// The outcome whose text value is `texte`; nothing for any other text.
std::optional<Aboutissement> lireAboutissement(std::string_view texte);

/// Written as its text value.
Fondation::Json::Valeur versJson(Aboutissement aboutissement);
/// Reads a text value; any other string or JSON type throws `Fondation::Json::ErreurJson`.
Aboutissement aboutissementDepuisJson(const Fondation::Json::Valeur& v, std::string_view quoi = "aboutissement");

std::ostream& operator<<(std::ostream& os, Aboutissement aboutissement);

} // namespace Seance
