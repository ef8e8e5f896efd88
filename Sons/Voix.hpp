#pragma once

#include "Sons/Enveloppe.hpp"
#include "Sons/EtatDerive.hpp"
#include "Sons/IdentifiantSon.hpp"
#include "Sons/Lisseur.hpp"
#include "Sons/SourceAudio.hpp"

#include <memory>

namespace Sons {

/// One playing sound of the render engine.
///
/// Shared by reference: the mixer keeps one reference on the main thread and the render engine another. The
/// render side never drops the last one, because the mixer releases its own only after the engine has handed the
/// identifier back; so the voice and its source are always destroyed on the main thread.
class Voix
{
public:
    /// The handle the main thread gave the sound.
    IdentifiantSon id;
    /// Produces the raw stereo samples.
    std::unique_ptr<SourceAudio> source;
    /// The sound's volume: commands set `cible`, `valeur` follows it.
    Lisseur volume;
    /// The slow random drift gain.
    EtatDerive derive;
    /// Fade in and fade out; built closed and still (0, 0, 0).
    Enveloppe enveloppe;
    /// Set when the sound was asked to leave.
    bool enSortie = false;

    Voix(IdentifiantSon id_, std::unique_ptr<SourceAudio> source_, Lisseur volume_, EtatDerive derive_) noexcept
        : id(id_), source(std::move(source_)), volume(volume_), derive(derive_)
    {}
    Voix(const Voix&) = delete;
    Voix& operator=(const Voix&) = delete;
};

} // namespace Sons
