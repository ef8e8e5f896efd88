#pragma once

namespace Zidedevovozez {
class Mascotte;
}

namespace Zidedevovozez::Verification {

/// The mascot's dated impulses a mode may start by hand.
enum class ChampImpulsion
{
    redressement,
    respiration,
};

/// Starts the impulse `champ` at the mascot's own clock: the instant it was last stepped to, or its clock's date
/// when it was never stepped. On simulated time the impulse is then dated on that time, like the mascot's own.
void marquerAuDernierTic(Mascotte& mascotte, ChampImpulsion champ);

} // namespace Zidedevovozez::Verification
