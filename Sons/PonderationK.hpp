#pragma once

#include "Sons/Biquad.hpp"

namespace Sons {

/// The K-weighting filter of loudness measurement: a high shelf of about +4 dB above 1.7 kHz (the head's
/// effect), then a high pass at 38 Hz, both in double precision.
///
/// The design values below give, at 48 kHz, the filter of the broadcast loudness standard; computing the
/// coefficients from them keeps the same curve at any sample rate. Two values of state per section; nothing is
/// allocated while filtering.
struct PonderationK
{
    static constexpr double frequencePlateau = 1681.974450955533;
    static constexpr double gainPlateau = 3.999843853973347; // dB
    static constexpr double qPlateau = 0.7071752369554196;
    static constexpr double frequencePasseHaut = 38.13547087602444;
    static constexpr double qPasseHaut = 0.5003270373238773;

    Biquad plateau;
    Biquad passeHaut;

    /// The two sections for a sample rate in Hz, from zero state.
    explicit PonderationK(double frequence);

    /// Filters one sample through both sections in cascade.
    double traiter(double x) { return passeHaut.traiter(plateau.traiter(x)); }
};

} // namespace Sons
