/*
 * Reads the standard clocks afresh on each call, the date by way of Instant::maintenant.
 */
#include "Fondation/HorlogeSysteme.hpp"

#include <chrono>

namespace Fondation {

Instant HorlogeSysteme::maintenant() const
{
    return Instant::maintenant();
}

double HorlogeSysteme::monotone() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace Fondation
