#pragma once

#include "Fondation/Planificateur.hpp"
#include "Fondation/Vie.hpp"
#include "Sons/Melangeur.hpp"
#include "Sons/MoteurDeRendu.hpp"
#include "Sons/SortieAudio.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace Sons {

/// The audio output over SDL2's audio subsystem: the default device, 48000 Hz, stereo 32-bit float, buffers of
/// 32768 frames (683 ms). Long buffers keep the sound server asleep: on PulseAudio, with 4096 frames it still asked
/// for data about a hundred times a second, with 32768 about 14. SDL's audio thread calls the render engine into
/// two planar buffers reserved here, then interleaves them into the device's buffer.
///
/// Every SDL call that may talk to the sound server (starting the audio subsystem, opening, closing, stopping it)
/// is made by a thread of the output's own, the worker: a server that hangs holds the worker, never the main
/// thread, which only states what it wants and hears the answer through the scheduler. The worker's calls are
/// made one at a time for the whole process, since SDL's audio functions are not made to be called at once from
/// several threads.
///
/// SDL cannot drop what a device already holds (closing one lets it play out first, which takes two buffers):
/// `reactive` does nothing here; the output used where the sound server speaks PulseAudio's protocol can
/// (`SortieAudioPulse`). This one serves the sessions without a PulseAudio server (behind
/// `SortieAudioPulse::avecRepli`: PipeWire's own driver, ALSA…) and the drivers a user names (SDL_AUDIODRIVER, and the
/// silent "dummy" and "disk" of the tests). Without such a choice, PipeWire's driver is tried first, then SDL's usual
/// order.
///
/// SDL's audio subsystem runs only while the device is open: closed, the output leaves no device, no connection to
/// the sound server and no device watch behind. The sound library's own messages (ALSA's, when there is no sound
/// server and no card) are kept off the terminal: a failure is told by `raison()` alone. While it plays, the
/// worker looks at the device once a second: a device that went away is closed and the output turns `muette`.
///
/// The one place of the sound engine that knows SDL: its own library, outside the platform-free `Sons`.
class SortieAudioSDL : public SortieAudio
{
public:
    static constexpr int trames = 32768;
    static constexpr double intervalleSurveillance = 1.0;
    /// How long the output's end waits for its worker to close the device (a healthy close takes up to two
    /// buffers); past it, a worker held by a server that hangs is left to finish alone, never calling the render
    /// engine again.
    static constexpr double attenteDeFin = 2.0;

    /// What a real-time mixer is given to play through SDL: builds one `SortieAudioSDL` around its engine.
    static Melangeur::FabriqueSortie fabrique();

    /// Opens nothing yet; starts the worker. `moteur` must outlive this output; the planner must outlive it too.
    SortieAudioSDL(MoteurDeRendu& moteur, Fondation::Planificateur& planificateur);
    /// From its start the render engine is not called any more; waits at most `attenteDeFin` for the worker.
    ~SortieAudioSDL() override;
    SortieAudioSDL(const SortieAudioSDL&) = delete;
    SortieAudioSDL& operator=(const SortieAudioSDL&) = delete;

    void ouvrir() override;
    void fermer() override;
    Etat etat() const override { return etat_; }
    std::string raison() const override { return raison_; }
    /// Twice the device's buffer while it plays: the buffer SDL's audio thread fills, and what the sound server
    /// asks ahead for its own (never more than one buffer on PulseAudio, less on PipeWire).
    double retard() const override;

    /// Whether a device is open now, on the worker (it may still be closing after `fermer`).
    bool estOuverte() const;
    /// The SDL driver of the last device that played ("pipewire", "pulseaudio", "dummy"…); empty before.
    const std::string& pilote() const { return pilote_; }

protected:
    /// Makes the worker take the open device for lost at its next look, as if it went away: a seam for tests,
    /// since SDL's dummy and disk drivers never lose theirs.
    void perdreLePeripherique();

private:
    /// What the output shares with its worker and SDL's audio thread; it lives as long as the last of them.
    struct Partage;
    /// What the worker tells the main thread.
    struct Reponse;

    static void travailler(std::shared_ptr<Partage> partage);
    void recevoir(const Reponse& reponse);
    /// Stops the render engine's calls: from its return, SDL's audio thread does not reach it.
    void couper();

    std::shared_ptr<Partage> partage_;
    Etat etat_ = Etat::fermee;
    std::string raison_;
    double dureeTampon_ = 0;
    std::string pilote_;
    /// The answers of the worker do nothing once the output is gone.
    Fondation::Vie vie_;
};

} // namespace Sons
