#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace Sons {

/// A one-pole smoother: `valeur` follows `cible` with a 30 ms time constant. Advanced once per frame on the render
/// thread; the render engine gives it the coefficient of its own sample rate.
struct Lisseur
{
    /// Seconds for the output to cover 1 - 1/e of a step.
    static constexpr double constanteDeTemps = 0.030;
    /// The float nearest to 1 - e^(-1/(0.030 x 48000)), the coefficient at the engine's usual rate.
    static constexpr float coefficientCommun = 0.00069420337f;
    /// Below this distance the output snaps to the target.
    static constexpr float ecartNegligeable = 0.000001f;

    float valeur = 0;
    float cible = 0;
    float coefficient = coefficientCommun;

    /// The coefficient for a 30 ms time constant at `frequence` Hz: 1 - e^(-1/(0.030 x frequence)).
    static float coefficientPour(double frequence) noexcept
    {
        return static_cast<float>(-std::expm1(-1.0 / (constanteDeTemps * frequence)));
    }

    /// A smoother at rest on `v`.
    static constexpr Lisseur auRepos(float v, float coefficient = coefficientCommun) noexcept
    {
        return Lisseur{v, v, coefficient};
    }

    /// One frame: snap when the target is within 0.000001, else move a fraction `coefficient` of the way.
    void avancer() noexcept
    {
        if (std::fabs(cible - valeur) < ecartNegligeable)
            valeur = cible;
        else
            valeur = valeur + (cible - valeur) * coefficient;
    }

    /// True when `avancer()` leaves `valeur` as it is, to the bit: on its target, or stalled so close to it that
    /// a step rounds to nothing. It then stays so until `cible` or `coefficient` changes.
    bool immobile() const noexcept
    {
        Lisseur suivant = *this;
        suivant.avancer();
        return std::bit_cast<std::uint32_t>(suivant.valeur) == std::bit_cast<std::uint32_t>(valeur);
    }
};

} // namespace Sons
