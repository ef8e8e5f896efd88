#include "Sons/SDL/SortieAudioSDL.hpp"

#include "Sons/RenvoiAuFilPrincipal.hpp"
#include "Sons/Sons.hpp"

#include <SDL2/SDL.h>
#include <algorithm>
#include <alsa/asoundlib.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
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
/// that driver fails at once and PulseAudio comes next.
constexpr const char* pilotes = "pipewire,pulseaudio,alsa,sndio,dsp";

/// SDL's audio functions are called by one worker at a time in the whole process: a worker left behind in a
/// server that hangs keeps the next one waiting, off the main thread. Never destroyed: such a worker may still
/// hold it while the process exits.
std::mutex& verrouSDL()
{
    static auto* verrou = new std::mutex;
    return *verrou;
}

} // namespace

struct SortieAudioSDL::Reponse
{
    /// The request it answers (a later `ouvrir` or `fermer` makes it stale).
    std::uint64_t demande = 0;
    Etat etat = Etat::muette;
    std::string raison;
    double dureeTampon = 0;
    std::string pilote;
};

struct SortieAudioSDL::Partage
{
    // -- Under `verrou`, the main thread's wishes --------------------------------------------------------------
    std::mutex verrou;
    std::condition_variable reveil;
    bool voulu = false;
    /// Counts the main thread's requests: each `ouvrir` and `fermer` makes a new one.
    std::uint64_t demande = 0;
    /// The output is gone: close, stop, leave.
    bool fin = false;
    bool termine = false;

    // -- Read by SDL's audio thread ------------------------------------------------------------------------------
    /// The render engine while the output may call it; null otherwise. Set by the worker under `verrou` for the
    /// request it answers, cleared by the main thread (see couper()).
    std::atomic<MoteurDeRendu*> moteur{nullptr};
    /// Callbacks running now: the main thread waits for them to leave after it cleared `moteur`.
    std::atomic<int> dedans{0};
    // Written by SDL's audio thread only.
    std::unique_ptr<float[]> gauche{new float[trames]()};
    std::unique_ptr<float[]> droite{new float[trames]()};

    // -- The worker's own ----------------------------------------------------------------------------------------
    MoteurDeRendu* moteurDonne = nullptr;
    std::uint32_t peripherique = 0;
    bool sdlDemarre = false;
    std::atomic<std::uint32_t> ouvert{0};
    std::atomic<bool> perdre{false};

    // -- The way back to the main thread -------------------------------------------------------------------------
    RenvoiAuFilPrincipal<Reponse> repondre;

    static void rappel(void* donnees, std::uint8_t* flux, int octets);
    Reponse ouvrirPeripherique(std::uint64_t demande);
    void fermerPeripherique();
};

Melangeur::FabriqueSortie SortieAudioSDL::fabrique()
{
    return [](MoteurDeRendu& moteur, Fondation::Planificateur& planificateur) -> std::unique_ptr<SortieAudio> {
        return std::make_unique<SortieAudioSDL>(moteur, planificateur);
    };
}

SortieAudioSDL::SortieAudioSDL(MoteurDeRendu& moteur, Fondation::Planificateur& planificateur)
    : partage_(std::make_shared<Partage>())
{
    partage_->moteurDonne = &moteur;
    partage_->repondre = {planificateur, vie_, [this](const Reponse& reponse) { recevoir(reponse); }};
    std::thread(&SortieAudioSDL::travailler, partage_).detach();
}

SortieAudioSDL::~SortieAudioSDL()
{
    // No answer reaches this object from now on.
    vie_.finir();
    std::unique_lock verrou(partage_->verrou);
    partage_->fin = true;
    partage_->voulu = false;
    partage_->moteur.store(nullptr);
    partage_->reveil.notify_all();
    verrou.unlock();
    couper();
    // The worker holds its own reference to what it shares: left behind, it finishes alone.
    verrou.lock();
    partage_->reveil.wait_for(verrou, std::chrono::duration<double>(attenteDeFin), [&] { return partage_->termine; });
}

void SortieAudioSDL::ouvrir()
{
    if (etat_ == Etat::joue || etat_ == Etat::ouverture) return;
    {
        std::lock_guard verrou(partage_->verrou);
        partage_->voulu = true;
        ++partage_->demande;
    }
    partage_->reveil.notify_all();
    etat_ = Etat::ouverture;
    raison_.clear();
}

void SortieAudioSDL::fermer()
{
    {
        std::lock_guard verrou(partage_->verrou);
        partage_->voulu = false;
        ++partage_->demande;
        partage_->moteur.store(nullptr);
    }
    partage_->reveil.notify_all();
    couper();
    etat_ = Etat::fermee;
    raison_.clear();
    dureeTampon_ = 0;
}

void SortieAudioSDL::couper()
{
    // A callback that found the engine before it was cleared is finishing its buffer: at most one render of a
    // buffer, by our own thread, which waits for nothing.
    while (partage_->dedans.load() != 0)
        std::this_thread::yield();
}

double SortieAudioSDL::retard() const
{
    return etat_ == Etat::joue ? 2 * dureeTampon_ : 0.0;
}

bool SortieAudioSDL::estOuverte() const
{
    return partage_->ouvert.load() != 0;
}

void SortieAudioSDL::perdreLePeripherique()
{
    partage_->perdre.store(true);
    partage_->reveil.notify_all();
}

void SortieAudioSDL::recevoir(const Reponse& reponse)
{
    {
        std::lock_guard verrou(partage_->verrou);
        // Asked again, or closed, since: the worker answers that request later.
        if (reponse.demande != partage_->demande || !partage_->voulu) return;
    }
    etat_ = reponse.etat;
    raison_ = reponse.raison;
    dureeTampon_ = reponse.dureeTampon;
    if (!reponse.pilote.empty()) pilote_ = reponse.pilote;
    changement.emettre();
}

// -- The worker ------------------------------------------------------------------------------------------------------

void SortieAudioSDL::travailler(std::shared_ptr<Partage> p)
{
    std::uint64_t traitee = 0;
    for (;;) {
        bool voulu = false;
        bool fin = false;
        std::uint64_t demande = 0;
        {
            std::unique_lock verrou(p->verrou);
            const auto aFaire = [&] {
                return p->fin || p->demande != traitee || (p->peripherique != 0 && p->perdre.load());
            };
            // While a device plays it is looked at once a second; otherwise the worker sleeps until asked.
            if (p->peripherique != 0)
                p->reveil.wait_for(verrou, std::chrono::duration<double>(intervalleSurveillance), aFaire);
            else
                p->reveil.wait(verrou, aFaire);
            voulu = p->voulu;
            fin = p->fin;
            demande = p->demande;
        }
        if (fin) {
            p->fermerPeripherique();
            // SDL keeps this thread's error text in its own storage, which it frees only for threads it made.
            SDL_TLSCleanup();
            std::lock_guard verrou(p->verrou);
            p->termine = true;
            p->reveil.notify_all();
            return;
        }
        if (demande != traitee) {
            traitee = demande;
            if (!voulu) {
                p->fermerPeripherique();
                continue;
            }
            // A new request to play: the device open (if any) is the one it answers.
            if (p->peripherique == 0)
                p->repondre(p->ouvrirPeripherique(demande));
            else {
                std::lock_guard verrou(p->verrou);
                if (p->voulu && p->demande == demande) p->moteur.store(p->moteurDonne);
                // Answered as playing: the same device goes on.
                p->repondre({demande, Etat::joue, {}, double(trames) / Sons::frequence, {}});
            }
            continue;
        }
        if (p->peripherique == 0) continue;
        bool perdu = p->perdre.exchange(false);
        {
            std::lock_guard sdl(verrouSDL());
            perdu = perdu || SDL_GetAudioDeviceStatus(p->peripherique) == SDL_AUDIO_STOPPED;
        }
        if (!perdu) continue;
        {
            std::lock_guard verrou(p->verrou);
            p->moteur.store(nullptr);
        }
        p->fermerPeripherique();
        p->repondre({demande, Etat::muette, "le périphérique audio a disparu", 0, {}});
    }
}

SortieAudioSDL::Reponse SortieAudioSDL::Partage::ouvrirPeripherique(std::uint64_t demandeServie)
{
    std::lock_guard sdl(verrouSDL());
    {
        // Closed or abandoned while another worker held SDL: nothing to open (the answer is stale anyway).
        std::lock_guard garde(this->verrou);
        if (!this->voulu || demande != demandeServie) return {demandeServie, Etat::fermee, {}, 0, {}};
    }
    if (!sdlDemarre) {
        // The same library SDL loads: the printer set here is the one its ALSA driver meets.
        snd_lib_error_set_handler(&taireAlsa);
        // Set each time: SDL keeps a hint for the process, and the user's choice may have changed since.
        const char* choisis = std::getenv("SDL_AUDIODRIVER");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, choisis != nullptr && *choisis != '\0' ? choisis : pilotes,
                                SDL_HINT_OVERRIDE);
        // The stream is named after the application in the server's lists (its mixer, pactl), as PulseAudio's
        // output names it, rather than "SDL Application".
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Zidedevovozez");
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Zidedevovozez");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return {demandeServie,
                    Etat::muette,
                    std::string("aucune sortie audio n'est disponible (") + SDL_GetError() + ")",
                    0,
                    {}};
        sdlDemarre = true;
    }
    SDL_AudioSpec voulu{};
    voulu.freq = static_cast<int>(Sons::frequence);
    voulu.format = AUDIO_F32SYS;
    voulu.channels = static_cast<Uint8>(Sons::format.canaux);
    voulu.samples = trames;
    voulu.callback = &Partage::rappel;
    voulu.userdata = this;
    SDL_AudioSpec obtenu{};
    // A loss told while no device was open was no loss of this one.
    perdre.store(false);
    // No change allowed: SDL converts to whatever the device really plays. Opened paused.
    peripherique = SDL_OpenAudioDevice(nullptr, 0, &voulu, &obtenu, 0);
    if (peripherique == 0) {
        const std::string raison = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlDemarre = false;
        return {demandeServie, Etat::muette, "la sortie audio n'a pas pu être ouverte (" + raison + ")", 0, {}};
    }
    ouvert.store(peripherique);
    {
        // The engine is handed over only for a request still standing: one closed meanwhile never hears from it.
        std::lock_guard garde(this->verrou);
        if (this->voulu && demande == demandeServie) moteur.store(moteurDonne);
    }
    SDL_PauseAudioDevice(peripherique, 0);
    const double duree = obtenu.freq > 0 ? double(obtenu.samples) / obtenu.freq : double(trames) / Sons::frequence;
    const char* nom = SDL_GetCurrentAudioDriver();
    return {demandeServie, Etat::joue, {}, duree, nom != nullptr ? nom : ""};
}

void SortieAudioSDL::Partage::fermerPeripherique()
{
    std::lock_guard sdl(verrouSDL());
    // SDL_CloseAudioDevice waits for the audio thread to finish its callback and stop.
    if (peripherique != 0) SDL_CloseAudioDevice(peripherique);
    peripherique = 0;
    ouvert.store(0);
    perdre.store(false);
    // Left running, the subsystem keeps its driver's threads (a device watch, the sound server's connection).
    if (sdlDemarre) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlDemarre = false;
}

void SortieAudioSDL::Partage::rappel(void* donnees, std::uint8_t* flux, int octets)
{
    // SDL's audio thread: no allocation, no lock, no call out but the render engine.
    auto& p = *static_cast<Partage*>(donnees);
    float* entrelace = reinterpret_cast<float*>(flux);
    std::size_t reste = static_cast<std::size_t>(std::max(octets, 0)) / (2 * sizeof(float));
    // Announced before the engine is read: whoever clears it then waits for this callback to leave.
    p.dedans.fetch_add(1);
    MoteurDeRendu* const moteur = p.moteur.load();
    if (moteur == nullptr) {
        std::memset(flux, 0, static_cast<std::size_t>(std::max(octets, 0)));
        p.dedans.fetch_sub(1);
        return;
    }
    float* const g = p.gauche.get();
    float* const d = p.droite.get();
    while (reste > 0) {
        const std::size_t n = std::min<std::size_t>(reste, trames);
        moteur->rendre(g, d, static_cast<std::uint32_t>(n));
        for (std::size_t i = 0; i < n; ++i) {
            entrelace[2 * i] = g[i];
            entrelace[2 * i + 1] = d[i];
        }
        entrelace += 2 * n;
        reste -= n;
    }
    p.dedans.fetch_sub(1);
}

} // namespace Sons
