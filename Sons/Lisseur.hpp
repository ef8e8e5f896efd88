#pragma once

#include <cmath>

namespace Sons {

/// A one-pole smoother: `valeur` follows `cible` with a 30 ms time constant at 48 kHz. Advanced once per frame on
/// the render thread.
struct Lisseur
{
    /// The float nearest to 1 - e^(-1/(0.030 x 48000)); a fixed constant, not derived from a rate.
    static constexpr float coefficientCommun = 0.00069420337f;
    /// Below this distance the output snaps to the target.
    static constexpr float ecartNegligeable = 0.000001f;

    float valeur = 0;
    float cible = 0;
    float coefficient = coefficientCommun;

    /// A smoother at rest on `v`.
    static constexpr Lisseur auRepos(float v) noexcept { return Lisseur{v, v, coefficientCommun}; }

    /// One frame: snap when the target is within 0.000001, else move a fraction `coefficient` of the way.
    void avancer() noexcept
    {
        if (std::fabs(cible - valeur) < ecartNegligeable)
            valeur = cible;
        else
            valeur = valeur + (cible - valeur) * coefficient;
    }
};

} // namespace Sons
