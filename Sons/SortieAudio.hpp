#pragma once

#include "Fondation/Signal.hpp"

namespace Sons {

/// The audio output that calls the render engine for every buffer the sound device asks for (the mixer's
/// real-time mode). One implementation per platform (`SortieAudioSDL`); tests use a fake. Main thread only.
///
/// There is no pause: a paused device still takes buffers of silence from the sound server, so an output that has
/// nothing to play is closed, and opened again when there is.
class SortieAudio
{
public:
    virtual ~SortieAudio() = default;

    /// Opens the device if needed and lets it play (the render engine is called from then on). Throws
    /// `ErreurMelangeur` when no device can play; the output is then left as it was.
    virtual void demarrer() = 0;
    /// Closes the device. Once this returns the render engine is not called any more.
    virtual void arreter() = 0;
    /// True while the device plays and calls the render engine.
    virtual bool enMarche() const = 0;
    /// At most how long, in seconds, a frame the render engine gives now takes to be heard: what the device and
    /// the sound server hold ahead of the loudspeakers. Closing the output drops what they hold, so the mixer
    /// waits that long after a fade before it closes it. 0 for an output that holds nothing back.
    virtual double retard() const { return 0.0; }

    /// Emitted on the main thread when the output stopped by itself or changed under us (a device lost...), so
    /// that the mixer can start it again.
    Fondation::Signal<> configurationChangee;
};

} // namespace Sons
