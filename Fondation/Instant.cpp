/*
 * Converts the system clock's reading to seconds in a double, which keeps the fraction.
 */
#include "Fondation/Instant.hpp"

#include <chrono>

namespace Fondation {

Instant Instant::maintenant()
{
    using namespace std::chrono;
    auto depuisEpoque = system_clock::now().time_since_epoch();
    return Instant{duration_cast<duration<double>>(depuisEpoque).count()};
}

} // namespace Fondation
