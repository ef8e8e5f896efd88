/*
 * Turns one set of measurements into a single line of French text.
 */
#include "Sons/Mesures.hpp"

#include <fmt/format.h>

namespace Sons {

std::string Mesures::description() const
{
    // A slope that is not a number prints as nan text.
    return fmt::format("{:.2f} s · RMS {:.1f} dBFS · crête {:.1f} dBFS · sonie {:.1f} LUFS · pente {:+.2f} dB/oct · "
                       "corrélation G/D {:.3f} · invalides {} · écrêtés {}",
                       duree, rms, crete, sonie, pente, correlation, invalides, ecretes);
}

} // namespace Sons
