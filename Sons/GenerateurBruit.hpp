#pragma once

#include "Sons/Biquad.hpp"
#include "Sons/CouleurBruit.hpp"
#include "Sons/Hasard.hpp"

namespace Sons {

/// One channel of coloured noise at 48 kHz, one sample at a time.
///
/// White noise is the generator's uniform draw; pink noise is white noise through a seven-pole filter with a
/// −3 dB/octave slope; brown noise is white noise through a leaky integrator (−6 dB/octave above 5 Hz) followed
/// by a fourth-order high pass at 20 Hz, so that it has no drift. Each colour's gain brings it to about −23 LUFS.
/// Runs on the render thread: fixed-size state, no allocation, no library call.
struct GenerateurBruit
{
    /// The integrator's leak: e^(−2π × 5 / 48000), a corner at 5 Hz.
    static constexpr double fuiteBrun = 0.9993457156679053;
    /// The two sections of a Butterworth high pass at 20 Hz for 48 kHz (Q 0.5412 and 1.3066).
    static constexpr Biquad coupeInfrabassesA{0.9975854358439012, -1.9951708716878025, 0.9975854358439012,
                                              -1.9951674530125056, 0.9951742903630995};
    static constexpr Biquad coupeInfrabassesB{0.9989974575671534, -1.9979949151343068, 0.9989974575671534,
                                              -1.9979914916200823, 0.9979983386485313};

    CouleurBruit couleur;
    Hasard hasard;
    // The seven states of the pink filter.
    float r0 = 0, r1 = 0, r2 = 0, r3 = 0, r4 = 0, r5 = 0, r6 = 0;
    double integrateur = 0;
    double fuite = fuiteBrun;
    Biquad coupeInfrabasses1 = coupeInfrabassesA;
    Biquad coupeInfrabasses2 = coupeInfrabassesB;
    float gain;

    /// A generator of `couleur` drawing from `hasard`, every filter at rest.
    GenerateurBruit(CouleurBruit c, Hasard h) noexcept : couleur(c), hasard(h), gain(Sons::gain(c)) {}

    /// The next sample.
    float echantillon() noexcept
    {
        switch (couleur) {
        case CouleurBruit::blanc:
            return echantillonBlanc();
        case CouleurBruit::rose:
            return echantillonRose();
        case CouleurBruit::brun:
            return echantillonBrun();
        }
        return 0.0f;
    }

    // The next sample of one colour, whatever `couleur` says: for loops that chose the colour once per buffer.
    float echantillonBlanc() noexcept { return blancUnitaire() * gain; }

    float echantillonRose() noexcept
    {
        const float w = blancUnitaire();
        r0 = 0.99886f * r0 + 0.0555179f * w;
        r1 = 0.99332f * r1 + 0.0750759f * w;
        r2 = 0.96900f * r2 + 0.1538520f * w;
        r3 = 0.86650f * r3 + 0.3104856f * w;
        r4 = 0.55000f * r4 + 0.5329522f * w;
        r5 = -0.7616f * r5 - 0.0168980f * w;
        // r6 enters the sum with its previous value: it is a one-sample delay of the input.
        const float p = r0 + r1 + r2 + r3 + r4 + r5 + r6 + 0.5362f * w;
        r6 = 0.115926f * w;
        return p * gain;
    }

    float echantillonBrun() noexcept
    {
        integrateur = fuite * integrateur + static_cast<double>(blancUnitaire());
        const double x = coupeInfrabasses1.traiter(integrateur);
        const double y = coupeInfrabasses2.traiter(x);
        return static_cast<float>(static_cast<double>(gain) * y);
    }

private:
    float blancUnitaire() noexcept { return 2.0f * hasard.unitaire() - 1.0f; }
};

} // namespace Sons
