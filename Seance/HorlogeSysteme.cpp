/*
 * Asks `Instant` afresh at each reading and keeps nothing.
 */
#include "Seance/HorlogeSysteme.hpp"

namespace Seance {

Fondation::Instant HorlogeSysteme::maintenant() const
{
    return Fondation::Instant::maintenant();
}

} // namespace Seance
