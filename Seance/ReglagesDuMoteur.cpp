/*
 * Prints the engine's two thresholds on one labelled line, without their unit.
 */
#include "Seance/ReglagesDuMoteur.hpp"

namespace Seance {

std::ostream& operator<<(std::ostream& os, const ReglagesDuMoteur& r)
{
    return os << "ReglagesDuMoteur(seuilFauxDepart: " << r.seuilFauxDepart
              << ", seuilDecrochageProlonge: " << r.seuilDecrochageProlonge << ")";
}

} // namespace Seance
