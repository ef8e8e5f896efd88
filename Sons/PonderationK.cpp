#include "Sons/PonderationK.hpp"

#include <cmath>
#include <numbers>

namespace Sons {

PonderationK::PonderationK(double frequence)
{
    {
        const double A = std::pow(10.0, gainPlateau / 40.0);
        const double w = 2.0 * std::numbers::pi * frequencePlateau / frequence;
        const double alpha = std::sin(w) / (2.0 * qPlateau);
        const double c = std::cos(w);
        const double racineA = std::sqrt(A);
        const double a0 = (A + 1.0) - (A - 1.0) * c + 2.0 * racineA * alpha;
        plateau.b0 = A * ((A + 1.0) + (A - 1.0) * c + 2.0 * racineA * alpha) / a0;
        plateau.b1 = -2.0 * A * ((A - 1.0) + (A + 1.0) * c) / a0;
        plateau.b2 = A * ((A + 1.0) + (A - 1.0) * c - 2.0 * racineA * alpha) / a0;
        plateau.a1 = 2.0 * ((A - 1.0) - (A + 1.0) * c) / a0;
        plateau.a2 = ((A + 1.0) - (A - 1.0) * c - 2.0 * racineA * alpha) / a0;
    }
    {
        const double w = 2.0 * std::numbers::pi * frequencePasseHaut / frequence;
        const double alpha = std::sin(w) / (2.0 * qPasseHaut);
        const double c = std::cos(w);
        // The numerator stays (1, -2, 1), not divided by a0: the section's gain in the pass band is then
        // slightly above 1, which is part of the loudness figures.
        passeHaut.b0 = 1.0;
        passeHaut.b1 = -2.0;
        passeHaut.b2 = 1.0;
        passeHaut.a1 = -2.0 * c / (1.0 + alpha);
        passeHaut.a2 = (1.0 - alpha) / (1.0 + alpha);
    }
}

} // namespace Sons
