#pragma once

#include "Fondation/Planificateur.hpp"
#include "Sons/Melangeur.hpp"
#include "Sons/MoteurDeRendu.hpp"
#include "Sons/SortieAudio.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace Sons {

/// The audio output over SDL2's audio subsystem: the default device, 48000 Hz, stereo 32-bit float, buffers of
/// 32768 frames (683 ms). Nothing here needs a short latency: the fades last seconds, a pause or an end closes the
/// device only once its fade has been heard (`retard`), and a sound chosen starts its fade-in at most two buffers
/// late. Long buffers keep the sound server asleep: on PulseAudio, with 4096 frames it still asked for data about
/// a hundred times a second (pink noise and an ambience cost the application and the server some 5 % of a core
/// together); with 16384 the server woke about 28 times a second, with 32768 about 14. SDL's audio thread calls
/// the render engine into two planar buffers reserved here, then interleaves them into the device's buffer.
///
/// Unless the user chose SDL's drivers (SDL_AUDIODRIVER), PipeWire's is tried first, then SDL's usual order
/// (PulseAudio first): where PipeWire serves the sound, going through its PulseAudio server costs that server
/// three times as much.
///
/// SDL's audio subsystem runs only while the device is open: closed, the output leaves no thread, no connection
/// to the sound server and no device watch behind. The sound library's own messages (ALSA's, when there is no
/// sound server and no card) are kept off the terminal: a failure is reported by the exception alone.
///
/// While it plays it checks the device once a second through the scheduler: a device that went away is closed
/// and `configurationChangee` is emitted, so that the mixer reopens one (and again every second while that
/// fails and the mixer still wants sound).
///
/// The one place of the sound engine that knows SDL: its own library, outside the platform-free `Sons`.
class SortieAudioSDL : public SortieAudio
{
public:
    static constexpr int trames = 32768;
    static constexpr double intervalleSurveillance = 1.0;

    /// What a real-time mixer is given to play through SDL: builds one `SortieAudioSDL` around its engine.
    static Melangeur::FabriqueSortie fabrique();

    /// Opens nothing yet. `moteur` must outlive this output, which is closed when destroyed.
    SortieAudioSDL(MoteurDeRendu& moteur, Fondation::Planificateur& planificateur);
    ~SortieAudioSDL() override;
    SortieAudioSDL(const SortieAudioSDL&) = delete;
    SortieAudioSDL& operator=(const SortieAudioSDL&) = delete;

    /// Starts SDL's audio subsystem and opens the default device when needed; without any, throws
    /// `ErreurMelangeur::rendu` naming SDL's reason (the subsystem is then stopped again).
    void demarrer() override;
    /// Closes the device and stops SDL's audio subsystem.
    void arreter() override;
    bool enMarche() const override { return enMarche_; }
    /// Twice the device's buffer while it is open: the buffer SDL's audio thread fills, and what the sound server
    /// asks ahead for its own (never more than one buffer on PulseAudio, less on PipeWire).
    double retard() const override;

    /// Whether a device is open.
    bool estOuverte() const { return peripherique_ != 0; }
    /// The SDL driver that plays ("pipewire", "pulseaudio"…); empty while SDL's audio does not run.
    static std::string pilote();

protected:
    /// Whether the open device went away. Virtual as a seam, so tests can lose a device that SDL's dummy and
    /// disk drivers never lose.
    virtual bool peripheriquePerdu() const;

private:
    /// SDL's audio callback (its calling convention is the platform's default on Linux).
    static void rappel(void* donnees, std::uint8_t* flux, int octets);
    void surveiller();
    void fermer();

    MoteurDeRendu& moteur_;
    Fondation::Planificateur& planificateur_;
    bool sdlDemarre_ = false;
    /// SDL's device number (an SDL_AudioDeviceID); 0 when none is open.
    std::uint32_t peripherique_ = 0;
    /// The open device's buffer, in seconds.
    double dureeTampon_ = 0;
    bool enMarche_ = false;
    Fondation::Tache surveillance_;
    // Written by SDL's audio thread only.
    std::unique_ptr<float[]> gauche_;
    std::unique_ptr<float[]> droite_;
};

} // namespace Sons
