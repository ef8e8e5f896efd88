#pragma once

#include "Sons/CouleurBruit.hpp"
#include "Sons/GenerateurBruit.hpp"
#include "Sons/SourceAudio.hpp"

#include <cstdint>

namespace Sons {

/// A noise as a sound of the mix: one independent generator per channel, so that left and right are
/// uncorrelated. The same colour and seed always give the same samples.
class SourceBruit final : public SourceAudio
{
public:
    GenerateurBruit gauche;
    GenerateurBruit droite;

    /// The two generators are seeded with the first and the second 64-bit outputs of `Hasard(graine)`.
    SourceBruit(CouleurBruit couleur, std::uint64_t graine) noexcept;

    /// `nombre` frames: left from the left generator, right from the right one.
    void remplir(float* g, float* d, std::size_t nombre) noexcept override;

private:
    // Members are initialised in declaration order, so `gauche` takes the master's first output.
    SourceBruit(CouleurBruit couleur, Hasard maitre) noexcept;
};

} // namespace Sons
