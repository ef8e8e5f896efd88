#include "Sons/SDL/SortieAudioSDL.hpp"

#include "Sons/ErreurMelangeur.hpp"
#include "Sons/Sons.hpp"

#include <SDL2/SDL.h>
#include <algorithm>
#include <alsa/asoundlib.h>
#include <cstdlib>
#include <string>
#include <type_traits>

namespace Sons {

// The header keeps SDL out of sight with a plain integer for the device.
static_assert(std::is_same_v<SDL_AudioDeviceID, std::uint32_t>);

namespace {

/// ALSA's error printer, which SDL's ALSA driver reaches when there is no sound server: it would write lines of
/// English on the terminal ("ALSA lib … cannot find card '0'") for a failure the caller reports in its own words.
void taireAlsa(const char*, int, const char*, int, const char*, ...)
{}

/// SDL's drivers in the order they are tried, unless the user chose them (SDL_AUDIODRIVER): SDL's own order with
/// PipeWire first. Where PipeWire serves the sound (Debian's desktops), SDL would otherwise go through its
/// PulseAudio server, which asks for data at its own quantum whatever the buffer: pink noise and an ambience cost
/// that server 1.2 % of a core, against 0.35 % for PipeWire itself through SDL's own driver. Without PipeWire,
/// that driver fails at once and PulseAudio comes next, as before.
constexpr const char* pilotes = "pipewire,pulseaudio,alsa,sndio,dsp";

} // namespace

Melangeur::FabriqueSortie SortieAudioSDL::fabrique()
{
    return [](MoteurDeRendu& moteur, Fondation::Planificateur& planificateur) -> std::unique_ptr<SortieAudio> {
        return std::make_unique<SortieAudioSDL>(moteur, planificateur);
    };
}

SortieAudioSDL::SortieAudioSDL(MoteurDeRendu& moteur, Fondation::Planificateur& planificateur)
    : moteur_(moteur), planificateur_(planificateur), gauche_(new float[trames]()), droite_(new float[trames]())
{}

SortieAudioSDL::~SortieAudioSDL()
{
    arreter();
}

void SortieAudioSDL::demarrer()
{
    if (!sdlDemarre_) {
        // The same library SDL loads: the printer set here is the one its ALSA driver meets.
        snd_lib_error_set_handler(&taireAlsa);
        // Set each time: SDL keeps a hint for the process, and the user's choice may have changed since.
        const char* choisis = std::getenv("SDL_AUDIODRIVER");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, choisis != nullptr && *choisis != '\0' ? choisis : pilotes,
                                SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            throw ErreurMelangeur::rendu(std::string("aucune sortie audio n'est disponible (") + SDL_GetError() + ")");
        sdlDemarre_ = true;
    }
    if (peripherique_ == 0) {
        SDL_AudioSpec voulu{};
        voulu.freq = static_cast<int>(Sons::frequence);
        voulu.format = AUDIO_F32SYS;
        voulu.channels = static_cast<Uint8>(Sons::format.canaux);
        voulu.samples = trames;
        voulu.callback = &SortieAudioSDL::rappel;
        voulu.userdata = this;
        SDL_AudioSpec obtenu{};
        // No change allowed: SDL converts to whatever the device really plays.
        peripherique_ = SDL_OpenAudioDevice(nullptr, 0, &voulu, &obtenu, 0);
        if (peripherique_ == 0) {
            const std::string raison = SDL_GetError();
            fermer();
            throw ErreurMelangeur::rendu("la sortie audio n'a pas pu être ouverte (" + raison + ")");
        }
        dureeTampon_ = obtenu.freq > 0 ? double(obtenu.samples) / obtenu.freq : double(trames) / Sons::frequence;
    }
    SDL_PauseAudioDevice(peripherique_, 0);
    enMarche_ = true;
    if (!surveillance_.estValide())
        surveillance_ = planificateur_.repeter(intervalleSurveillance, [this] { surveiller(); });
}

void SortieAudioSDL::arreter()
{
    surveillance_.annuler();
    fermer();
}

void SortieAudioSDL::fermer()
{
    // SDL_CloseAudioDevice waits for the audio thread to finish its callback and stop.
    if (peripherique_ != 0) SDL_CloseAudioDevice(peripherique_);
    peripherique_ = 0;
    enMarche_ = false;
    // Left running, the subsystem keeps its driver's threads (a device watch, the sound server's connection).
    if (sdlDemarre_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlDemarre_ = false;
}

double SortieAudioSDL::retard() const
{
    return peripherique_ != 0 ? 2 * dureeTampon_ : 0.0;
}

std::string SortieAudioSDL::pilote()
{
    const char* nom = SDL_GetCurrentAudioDriver();
    return nom != nullptr ? nom : "";
}

bool SortieAudioSDL::peripheriquePerdu() const
{
    return SDL_GetAudioDeviceStatus(peripherique_) == SDL_AUDIO_STOPPED;
}

void SortieAudioSDL::surveiller()
{
    // Runs only while sound is wanted (between demarrer() and arreter()).
    if (peripherique_ != 0 && !peripheriquePerdu()) return;
    // Lost now, or a reopening failed earlier: let the mixer try (again).
    fermer();
    configurationChangee.emettre();
}

void SortieAudioSDL::rappel(void* donnees, std::uint8_t* flux, int octets)
{
    // SDL's audio thread: no allocation, no lock, no call out but the render engine.
    auto& sortie = *static_cast<SortieAudioSDL*>(donnees);
    float* entrelace = reinterpret_cast<float*>(flux);
    std::size_t reste = static_cast<std::size_t>(std::max(octets, 0)) / (2 * sizeof(float));
    float* const g = sortie.gauche_.get();
    float* const d = sortie.droite_.get();
    while (reste > 0) {
        const std::size_t n = std::min<std::size_t>(reste, trames);
        sortie.moteur_.rendre(g, d, static_cast<std::uint32_t>(n));
        for (std::size_t i = 0; i < n; ++i) {
            entrelace[2 * i] = g[i];
            entrelace[2 * i + 1] = d[i];
        }
        entrelace += 2 * n;
        reste -= n;
    }
}

} // namespace Sons
