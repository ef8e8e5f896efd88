/*
 * Hands each non-empty continuation to the scheduler rather than calling it directly, and drops
 * empty ones, so callers still get their deferred run.
 */
#include "Zidedevovozez/Coeur/CompagnonNul.hpp"

#include "Zidedevovozez/Coeur/CourtDelai.hpp"

namespace Zidedevovozez {

void CompagnonNul::quitter(Suite puis)
{
    if (puis) planificateur_.prochainTour(std::move(puis));
}

void CompagnonNul::rentrerPanneaux(Suite puis)
{
    if (puis) apresUnCourtDelai(planificateur_, std::move(puis));
}

void CompagnonNul::rentrerFenetresTitrees(Suite puis)
{
    if (puis) planificateur_.prochainTour(std::move(puis));
}

} // namespace Zidedevovozez
