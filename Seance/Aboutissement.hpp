#pragma once

#include "Fondation/TableDeCas.hpp"

namespace Seance {

/// How a recorded session ended. A false start is never recorded, so it has no case here.
enum class Aboutissement
{
    terminee,  ///< the planned work was done, or the session had no planned end
    inachevee, ///< ended before its planned work was done
};

/// The text values, equal to the cases' names: "terminee", "inachevee".
constexpr Fondation::TableDeCas<Aboutissement, 2> nomsDesCas(Aboutissement)
{
    return {"un aboutissement connu",
            {{{Aboutissement::terminee, "terminee"}, {Aboutissement::inachevee, "inachevee"}}}};
}

using Fondation::texte;
using Fondation::operator<<;

} // namespace Seance
