/*
 * Starts an impulse by writing the mascot's current instant into the field that dates it; nothing
 * is stepped here, so the effect waits for later steps.
 */
#include "Zidedevovozez/Verification/ImpulsionDatee.hpp"

#include "Zidedevovozez/Mascotte/Mascotte.hpp"

namespace Zidedevovozez::Verification {

void marquerAuDernierTic(Mascotte& mascotte, ChampImpulsion champ)
{
    const Fondation::Instant date = mascotte.maintenant();
    switch (champ) {
    case ChampImpulsion::redressement:
        mascotte.redressement = date;
        break;
    case ChampImpulsion::respiration:
        mascotte.respiration = date;
        break;
    }
}

} // namespace Zidedevovozez::Verification
