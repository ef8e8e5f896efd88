#pragma once

#include "Fondation/Json.hpp"

#include <optional>
#include <ostream>
#include <string_view>

namespace Seance {

/// Why the user is away from the machine.
enum class RaisonAbsence
{
    inactivite,      ///< no keyboard or mouse input
    ecranVerrouille, ///< the screen is locked
    veille,          ///< the machine is asleep
};

/// The text value, equal to the case's name ("inactivite", "ecranVerrouille", "veille").
std::string_view texte(RaisonAbsence raison);
/// The reason whose text value is `texte`; nothing for any other text.
std::optional<RaisonAbsence> lireRaisonAbsence(std::string_view texte);

/// Written as its text value.
Fondation::Json::Valeur versJson(RaisonAbsence raison);
/// Reads a text value; any other string or JSON type throws `Fondation::Json::ErreurJson`.
RaisonAbsence raisonAbsenceDepuisJson(const Fondation::Json::Valeur& v, std::string_view quoi = "raison");

std::ostream& operator<<(std::ostream& os, RaisonAbsence raison);

} // namespace Seance
