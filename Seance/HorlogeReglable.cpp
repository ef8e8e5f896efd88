/*
 * Serves and moves a hand-set instant.
 */
#include "Seance/HorlogeReglable.hpp"

namespace Seance {

Fondation::Instant HorlogeReglable::maintenant() const
{
    std::lock_guard garde(verrou);
    return instant;
}

void HorlogeReglable::avancer(double de)
{
    std::lock_guard garde(verrou);
    // Reads and writes under one lock, so concurrent advances of 5 and 10 make 15.
    instant += de;
}

void HorlogeReglable::regler(Fondation::Instant a)
{
    std::lock_guard garde(verrou);
    instant = a;
}

} // namespace Seance
