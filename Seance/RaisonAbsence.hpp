#pragma once

#include "Fondation/TableDeCas.hpp"

namespace Seance {

/// Why the user is away from the machine.
enum class RaisonAbsence
{
    inactivite,      ///< no keyboard or mouse input
    ecranVerrouille, ///< the screen is locked
    veille,          ///< the machine is asleep
};

/// The text values, equal to the cases' names.
constexpr Fondation::TableDeCas<RaisonAbsence, 3> nomsDesCas(RaisonAbsence)
{
    return {"une raison d'absence connue",
            {{{RaisonAbsence::inactivite, "inactivite"},
              {RaisonAbsence::ecranVerrouille, "ecranVerrouille"},
              {RaisonAbsence::veille, "veille"}}}};
}

using Fondation::texte;
using Fondation::operator<<;

} // namespace Seance
