#pragma once

#include "Sons/Derive.hpp"
#include "Sons/Hasard.hpp"
#include "Sons/Sons.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <optional>

namespace Sons {

/// The running drift of one voice: the gain glides with a half-cosine ease from `depart` to `arrivee`, then a new
/// glide starts from there. Advanced once per frame on the render thread (`avancer()`); no allocation, no lock,
/// `cos` is its only library call.
struct EtatDerive
{
    /// Absent: no drift, the gain glides back to 1.0 and stays there.
    std::optional<Derive> reglage;
    /// Gain at the start of the current glide.
    float depart = 1;
    /// Gain at the end of the current glide.
    float arrivee = 1;
    /// Current drift gain.
    float valeur = 1;
    /// Progress through the current glide, 0...1.
    double position = 0;
    /// Progress per frame; 0 means at rest.
    double pas = 0;
    /// The voice's own generator for targets and durations.
    Hasard hasard{0};
    double frequence = Sons::frequence;

    /// With `reglage`: a first glide from 1.0 to a drawn target over a drawn duration (target drawn first).
    /// Without: at rest at 1.0.
    EtatDerive(std::optional<Derive> reglage, std::uint64_t graine, double frequence) noexcept;

    /// Restarts the glide from the current gain (no jump) after `reglage` changed: towards a new target, or back
    /// to 1.0 over 3 s without settings (at rest if already exactly 1.0).
    void nouveauTrajet() noexcept;

    /// One frame; returns the drift gain for that frame.
    float avancer() noexcept
    {
        if (pas == 0) return valeur;
        position += pas;
        if (position < 1) {
            const double ease = 0.5 - 0.5 * std::cos(std::numbers::pi * position);
            const double a = depart;
            valeur = static_cast<float>(a + (static_cast<double>(arrivee) - a) * ease);
            return valeur;
        }
        depart = valeur = arrivee;
        position = 0;
        prochaineEtape();
        return valeur;
    }

    /// `nombre` frames at once, the gain of each into `gains`: the same glides as `nombre` calls of `avancer()`.
    /// Within a block the half-cosine is rotated step by step from one exact `cos`/`sin` at its start instead of
    /// calling `cos` per frame; the gain differs from the per-frame one by less than 1e-12.
    void avancer(float* gains, std::size_t nombre) noexcept;

    /// A target in [minimum, maximum) for a glide starting at `reference`, redrawn up to 8 times while it lies
    /// within a quarter of the range from `reference`, so that glides are audible.
    float choisirCible(const Derive& r, float reference) noexcept
    {
        const float etendue = r.maximum - r.minimum;
        float c = r.minimum + etendue * hasard.unitaire();
        for (int i = 0; i < 8 && std::fabs(c - reference) < 0.25f * etendue; ++i)
            c = r.minimum + etendue * hasard.unitaire();
        return c;
    }

private:
    /// Sets `arrivee` and `pas` for a glide that starts at `depart` (position already 0).
    void prochaineEtape() noexcept
    {
        if (!reglage) {
            arrivee = 1.0f;
            if (valeur == 1.0f) {
                position = 1.0;
                pas = 0;
            } else {
                pas = 1.0 / (frequence * retourSansDerive);
            }
            return;
        }
        arrivee = choisirCible(*reglage, depart);
        pas = 1.0 / (hasard.uniforme(reglage->periode.bas, reglage->periode.haut) * frequence);
    }

    /// Seconds of the glide back to full gain once the settings are cleared.
    static constexpr double retourSansDerive = 3.0;
};

} // namespace Sons
