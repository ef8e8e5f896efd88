#include "RozuriruveUI/HorlogesManuelles.hpp"

#include <algorithm>

namespace RozuriruveUI {

void HorlogesManuelles::avancer(double secondes)
{
    const double periode = 1.0 / horloge.cadence();
    // Both clocks are moved to the same absolute times, so that rounding never lets them drift apart.
    const double fin = planificateur.maintenant() + secondes;
    while (planificateur.maintenant() < fin - 1e-12) {
        const double pas = std::min(periode, fin - planificateur.maintenant());
        horloge.avancer(pas);
        planificateur.avancer(pas);
    }
}

} // namespace RozuriruveUI
