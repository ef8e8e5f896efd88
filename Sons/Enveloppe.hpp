#pragma once

#include <algorithm>

namespace Sons {

/// A linear fade between 0 and 1 whose output is eased: `position` moves towards `cible` by `pas` per frame, and
/// `gain()` is the square of the smoothstep of `position`. Advanced once per frame on the render thread.
struct Enveloppe
{
    double position = 0;
    double cible = 0;
    double pas = 0;

    /// One frame towards `cible`, never past it; equal values do not move.
    void avancer() noexcept
    {
        if (position < cible)
            position = std::min(position + pas, cible);
        else if (cible < position)
            position = std::max(position - pas, cible);
    }

    /// True when `avancer()` leaves `position` as it is: at its target, or with a step too small to move it. It
    /// then stays so until `cible` or `pas` changes, and `gain()` with it.
    bool immobile() const noexcept
    {
        Enveloppe suivante = *this;
        suivante.avancer();
        return suivante.position == position;
    }

    /// (p² (3 - 2p))²: 0 at position 0, 1 at position 1.
    float gain() const noexcept
    {
        const double p = position;
        const double lisse = p * p * (3.0 - 2.0 * p);
        return static_cast<float>(lisse * lisse);
    }

    /// The per-frame step of a fade lasting `duree` seconds at `frequence` Hz. Fades are never shorter than
    /// 0.02 s, so that a cut does not click; a duration that is not a number counts as that shortest fade.
    static double pasPour(double duree, double frequence) noexcept
    {
        const double d = duree > dureeMinimale ? duree : dureeMinimale; // also catches NaN
        return 1.0 / (d * frequence);
    }

    static constexpr double dureeMinimale = 0.02;
};

} // namespace Sons
