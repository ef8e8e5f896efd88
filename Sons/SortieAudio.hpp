#pragma once

#include "Fondation/Signal.hpp"

#include <string>

namespace Sons {

/// The audio output that calls the render engine for every buffer the sound device asks for (the mixer's
/// real-time mode). One implementation per way to the sound server (`SortieAudioPulse`, `SortieAudioSDL`); tests
/// use a fake. Main thread only.
///
/// The sound server is another process, which may be missing, hang or go away at any moment: nothing here waits
/// for it. `ouvrir` and `fermer` only state what the mixer wants; the output does the work where a hang cannot
/// reach the main thread, and tells what came of it through `changement`, on the main thread.
///
/// There is no pause: a paused device still takes buffers of silence from the sound server, so an output that has
/// nothing to play is closed, and opened again when there is.
class SortieAudio
{
public:
    /// What the output does, as last told on the main thread.
    enum class Etat
    {
        /// Nothing asked, nothing open.
        fermee,
        /// Asked to play; the device or the server has not answered yet (a server that hangs leaves it here).
        ouverture,
        /// The device plays and calls the render engine.
        joue,
        /// Asked to play, and nothing plays: no server, no device, or the one that played went away. `raison()`
        /// says why; the output stays so until it is asked again.
        muette,
    };

    virtual ~SortieAudio() = default;

    /// Asks for sound, and returns at once: the output opens its device (`ouverture`), then plays (`joue`) or
    /// gives up (`muette`). While it plays or opens, nothing more happens; while `muette`, it tries again.
    virtual void ouvrir() = 0;
    /// Asks for silence: from its return the render engine is not called any more, and the state is `fermee`;
    /// the device itself closes in the background.
    virtual void fermer() = 0;
    virtual Etat etat() const = 0;
    /// Why the output is `muette`, in the words of the server or the device; empty in any other state.
    virtual std::string raison() const { return {}; }

    /// With `vif`, what the render engine gives from now on is heard at once: what the device and the server held
    /// ahead is dropped, and they hold little until `reactive(false)`, which lets them hold much again (fewer
    /// wake-ups of the sound server). An output that cannot drop what it holds ignores it.
    virtual void reactive(bool vif) { (void)vif; }

    /// At most how long, in seconds, a frame the render engine gives now takes to be heard: what the device and
    /// the sound server hold ahead of the loudspeakers. Closing the output drops what they hold, so the mixer
    /// waits that long after a fade before it closes it. 0 for an output that holds nothing back.
    virtual double retard() const { return 0.0; }

    /// Emitted on the main thread after each change of `etat()` the output makes on its own (the answer to
    /// `ouvrir`, a device lost); `ouvrir` and `fermer` change it at once without telling.
    Fondation::Signal<> changement;
    /// Emitted on the main thread when a sound server seems to have come (its socket appeared) while the output
    /// is `muette`: worth asking again at once rather than at the next retry.
    Fondation::Signal<> serveurApparu;
};

} // namespace Sons
