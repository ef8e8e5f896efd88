#include "Seance/Abonnement.hpp"

#include <utility>

namespace Seance {

void Abonnement::annuler()
{
    // Cleared before the call, so that a callback that cancels the same token again finds nothing to do.
    if (auto annulation = std::exchange(annulation_, std::nullopt)) (*annulation)();
}

} // namespace Seance
