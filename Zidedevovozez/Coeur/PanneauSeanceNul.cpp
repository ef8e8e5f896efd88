/*
 * Hands a non-empty continuation to the scheduler and drops an empty one.
 */
#include "Zidedevovozez/Coeur/PanneauSeanceNul.hpp"

namespace Zidedevovozez {

void PanneauSeanceNul::fermer(Suite puis)
{
    if (puis) planificateur_.prochainTour(std::move(puis));
}

} // namespace Zidedevovozez
