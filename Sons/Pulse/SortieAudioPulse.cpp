#include "Sons/Pulse/SortieAudioPulse.hpp"

#include "Sons/Pulse/GuetteurDeServeur.hpp"
#include "Sons/Pulse/LieuxDuServeurPulse.hpp"
#include "Sons/RenvoiAuFilPrincipal.hpp"
#include "Sons/Sons.hpp"

#include <algorithm>
#include <cstring>
#include <pulse/pulseaudio.h>
#include <pulse/rtclock.h>
#include <utility>

namespace Sons {

namespace {

constexpr std::size_t octetsParTrame = 2 * sizeof(float);
/// Frames rendered per call of the render engine in the server's callback.
constexpr std::uint32_t tramesParMorceau = 4096;

pa_buffer_attr attributs(std::uint32_t tlength, std::uint32_t minreq)
{
    pa_buffer_attr a;
    a.maxlength = static_cast<std::uint32_t>(-1);
    a.tlength = tlength * octetsParTrame;
    // Playback starts (and starts again after a drop) once the server holds what it asked for.
    a.prebuf = static_cast<std::uint32_t>(-1);
    a.minreq = minreq * octetsParTrame;
    a.fragsize = static_cast<std::uint32_t>(-1);
    return a;
}

std::string erreurPulse(pa_context* contexte)
{
    return pa_strerror(pa_context_errno(contexte));
}

} // namespace

struct SortieAudioPulse::Reponse
{
    /// The request it answers (a later `ouvrir` or `fermer` makes it stale).
    std::uint64_t demande = 0;
    /// `joue` or `muette`.
    Etat etat = Etat::muette;
    std::string raison;
    /// Instead of a state: a server's socket appeared.
    bool serveurApparu = false;
};

/// The library's event loop and all it reaches. The members under "wishes" and `moteur` are written by the main
/// thread under the loop's lock; everything else belongs to the loop's thread (or to the main thread once the loop
/// has stopped).
struct SortieAudioPulse::Boucle
{
    pa_threaded_mainloop* boucle = pa_threaded_mainloop_new();
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(boucle);

    // -- Wishes ----------------------------------------------------------------------------------------------
    bool voulu = false;
    std::uint64_t demande = 0;
    bool vif = false;
    /// The render engine while the server may be given its frames; null otherwise (silence is given).
    MoteurDeRendu* moteur = nullptr;

    // -- The loop's own ---------------------------------------------------------------------------------------
    MoteurDeRendu* moteurDonne = nullptr;
    pa_context* contexte = nullptr;
    pa_stream* flux = nullptr;
    /// The request being served.
    std::uint64_t servie = 0;
    /// The request the server's answer went to (joue or muette), so that each is answered once.
    std::uint64_t repondue = 0;
    bool attributsVifs = false;
    std::uint32_t rampeTotale = static_cast<std::uint32_t>(rampe * Sons::frequence);
    std::uint32_t rampeFaite = static_cast<std::uint32_t>(rampe * Sons::frequence);
    std::unique_ptr<GuetteurDeServeur> guetteur;
    pa_io_event* guet = nullptr;
    /// The bound on the stream's making, while the server has not made it.
    pa_time_event* delaiFlux = nullptr;
    std::unique_ptr<float[]> gauche{new float[tramesParMorceau]()};
    std::unique_ptr<float[]> droite{new float[tramesParMorceau]()};

    // -- The way back to the main thread ---------------------------------------------------------------------
    RenvoiAuFilPrincipal<Reponse> repondre;

    ~Boucle()
    {
        pa_threaded_mainloop_stop(boucle);
        // Stopped: what is left is undone here.
        deconnecter();
        desarmerGuet();
        pa_threaded_mainloop_free(boucle);
    }

    /// From the main thread, under the loop's lock: `agir` runs on the loop's thread.
    void demanderAction()
    {
        pa_mainloop_api_once(
            api, [](pa_mainloop_api*, void* donnees) { static_cast<Boucle*>(donnees)->agir(); }, this);
    }

    void repondreUneFois(Etat etat, std::string raison = {})
    {
        if (repondue == servie) return;
        repondue = servie;
        repondre({servie, etat, std::move(raison), false});
    }

    /// Brings the connection in line with the wishes.
    void agir()
    {
        if (!voulu) {
            deconnecter();
            desarmerGuet();
            return;
        }
        if (demande != servie) {
            servie = demande;
            if (flux != nullptr && pa_stream_get_state(flux) == PA_STREAM_READY) {
                // Still connected since a close asked for a moment ago: it plays on.
                moteur = moteurDonne;
                repondreUneFois(Etat::joue);
            } else if (!essaiEnCours()) {
                connecter();
            }
            // Otherwise an attempt is on its way: its outcome answers this request.
        }
        appliquerVivacite();
    }

    /// Whether an attempt is on its way, whose outcome will answer: the connection, or the stream on a connection
    /// made. A stream the server refused or let time out leaves a good connection with nothing on its way.
    bool essaiEnCours() const
    {
        if (contexte == nullptr) return false;
        const pa_context_state_t etat = pa_context_get_state(contexte);
        if (!PA_CONTEXT_IS_GOOD(etat)) return false;
        if (etat != PA_CONTEXT_READY) return true;
        return flux != nullptr && pa_stream_get_state(flux) == PA_STREAM_CREATING;
    }

    void connecter()
    {
        deconnecter();
        pa_proplist* proprietes = pa_proplist_new();
        pa_proplist_sets(proprietes, PA_PROP_APPLICATION_NAME, "Zidedevovozez");
        pa_proplist_sets(proprietes, PA_PROP_APPLICATION_ID, "zidedevovozez");
        pa_proplist_sets(proprietes, PA_PROP_APPLICATION_ICON_NAME, "zidedevovozez");
        contexte = pa_context_new_with_proplist(api, "Zidedevovozez", proprietes);
        pa_proplist_free(proprietes);
        if (contexte == nullptr) {
            repondreUneFois(Etat::muette, "la bibliothèque de PulseAudio n'a pas pu démarrer");
            return;
        }
        pa_context_set_state_callback(
            contexte, [](pa_context*, void* donnees) { static_cast<Boucle*>(donnees)->surEtatContexte(); }, this);
        // Never starts a server of its own: the desktop's is the one to find.
        if (pa_context_connect(contexte, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) echouer(erreurPulse(contexte));
    }

    void surEtatContexte()
    {
        switch (pa_context_get_state(contexte)) {
        case PA_CONTEXT_READY:
            creerFlux();
            return;
        case PA_CONTEXT_FAILED:
            echouer(erreurPulse(contexte));
            return;
        default:
            return;
        }
    }

    /// The server refused, is missing, stopped answering or went away: silence, until asked again; meanwhile its
    /// socket is watched for.
    void echouer(const std::string& raison)
    {
        moteur = nullptr;
        // Undone on the next turn: a context is not freed from inside its own callback. A stream the server refused
        // goes with its connection, good as it is: the next request connects afresh.
        pa_mainloop_api_once(
            api,
            [](pa_mainloop_api*, void* donnees) {
                auto& b = *static_cast<Boucle*>(donnees);
                if (b.contexte == nullptr) return;
                const bool perdu = !PA_CONTEXT_IS_GOOD(pa_context_get_state(b.contexte)) ||
                                   (b.flux != nullptr && !PA_STREAM_IS_GOOD(pa_stream_get_state(b.flux)));
                if (perdu) b.deconnecter();
            },
            this);
        if (!voulu) return;
        // A server that played and went away has its own answer: the request it served was answered already.
        if (repondue == servie) repondue = 0;
        repondreUneFois(Etat::muette, raison);
        armerGuet();
    }

    void creerFlux()
    {
        const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(Sons::frequence),
                                    static_cast<std::uint8_t>(Sons::format.canaux)};
        flux = pa_stream_new(contexte, "Zidedevovozez", &format, nullptr);
        if (flux == nullptr) {
            echouer(erreurPulse(contexte));
            return;
        }
        pa_stream_set_state_callback(
            flux, [](pa_stream*, void* donnees) { static_cast<Boucle*>(donnees)->surEtatFlux(); }, this);
        pa_stream_set_write_callback(
            flux, [](pa_stream*, std::size_t n, void* donnees) { static_cast<Boucle*>(donnees)->ecrire(n); }, this);
        attributsVifs = vif;
        const pa_buffer_attr a =
            vif ? attributs(tramesVives, tramesParDemandeVive) : attributs(tramesAuRepos, tramesParDemande);
        if (pa_stream_connect_playback(flux, nullptr, &a, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0) {
            echouer(erreurPulse(contexte));
            return;
        }
        delaiFlux = pa_context_rttime_new(
            contexte, pa_rtclock_now() + static_cast<pa_usec_t>(delaiDuFlux * PA_USEC_PER_SEC),
            [](pa_mainloop_api*, pa_time_event*, const timeval*, void* donnees) {
                static_cast<Boucle*>(donnees)->fluxEnRetard();
            },
            this);
    }

    /// The server took the connection and has not made the stream in time (a session manager that never links
    /// it, one still starting): given up, so that the next request connects afresh.
    void fluxEnRetard()
    {
        if (flux == nullptr || pa_stream_get_state(flux) != PA_STREAM_CREATING) return;
        deconnecter();
        echouer("le serveur de son n'a pas ouvert le flux à temps");
    }

    void desarmerDelaiFlux()
    {
        if (delaiFlux != nullptr) api->time_free(delaiFlux);
        delaiFlux = nullptr;
    }

    void surEtatFlux()
    {
        switch (pa_stream_get_state(flux)) {
        case PA_STREAM_READY:
            desarmerDelaiFlux();
            // The engine is handed over only for a request still standing: one closed meanwhile never hears.
            if (voulu && demande == servie) moteur = moteurDonne;
            desarmerGuet();
            repondreUneFois(Etat::joue);
            appliquerVivacite();
            return;
        case PA_STREAM_FAILED:
            echouer(erreurPulse(contexte));
            return;
        default:
            return;
        }
    }

    void appliquerVivacite()
    {
        if (flux == nullptr || pa_stream_get_state(flux) != PA_STREAM_READY || vif == attributsVifs) return;
        attributsVifs = vif;
        const pa_buffer_attr a =
            vif ? attributs(tramesVives, tramesParDemandeVive) : attributs(tramesAuRepos, tramesParDemande);
        pa_operation_unref(pa_stream_set_buffer_attr(flux, &a, nullptr, nullptr));
        if (!vif) return; // holding more is only asked: nothing heard changes
        // What the server held was made before the change: dropped, so the change is heard at once.
        pa_operation_unref(pa_stream_flush(flux, nullptr, nullptr));
        rampeFaite = 0;
    }

    /// The server asks for `octets`: the render engine's frames (silence while it may not be called).
    void ecrire(std::size_t octets)
    {
        // The server's thread of ours: no allocation but the library's own buffers, no lock, no call out but the
        // render engine and the library.
        while (octets >= octetsParTrame) {
            void* donnees = nullptr;
            std::size_t taille = octets;
            if (pa_stream_begin_write(flux, &donnees, &taille) < 0 || donnees == nullptr) return;
            taille -= taille % octetsParTrame;
            if (taille == 0) return;
            auto* entrelace = static_cast<float*>(donnees);
            std::size_t trames = taille / octetsParTrame;
            if (moteur == nullptr) {
                std::memset(donnees, 0, taille);
            } else {
                for (std::size_t fait = 0; fait < trames;) {
                    const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(trames - fait, tramesParMorceau));
                    moteur->rendre(gauche.get(), droite.get(), n);
                    for (std::uint32_t i = 0; i < n; ++i) {
                        float gain = 1.0f;
                        if (rampeFaite < rampeTotale) gain = float(rampeFaite++) / float(rampeTotale);
                        entrelace[2 * (fait + i)] = gauche[i] * gain;
                        entrelace[2 * (fait + i) + 1] = droite[i] * gain;
                    }
                    fait += n;
                }
            }
            if (pa_stream_write(flux, donnees, taille, nullptr, 0, PA_SEEK_RELATIVE) < 0) return;
            octets -= taille;
        }
    }

    void deconnecter()
    {
        moteur = nullptr;
        desarmerDelaiFlux();
        if (flux != nullptr) {
            pa_stream_set_state_callback(flux, nullptr, nullptr);
            pa_stream_set_write_callback(flux, nullptr, nullptr);
            pa_stream_disconnect(flux);
            pa_stream_unref(flux);
            flux = nullptr;
        }
        if (contexte != nullptr) {
            pa_context_set_state_callback(contexte, nullptr, nullptr);
            pa_context_disconnect(contexte);
            pa_context_unref(contexte);
            contexte = nullptr;
        }
    }

    void armerGuet()
    {
        if (guetteur) return;
        guetteur = std::make_unique<GuetteurDeServeur>();
        if (guetteur->descripteur() < 0) return;
        guet = api->io_new(
            api, guetteur->descripteur(), PA_IO_EVENT_INPUT,
            [](pa_mainloop_api*, pa_io_event*, int, pa_io_event_flags_t, void* donnees) {
                auto& b = *static_cast<Boucle*>(donnees);
                if (b.guetteur && b.guetteur->lire()) b.repondre({b.servie, Etat::muette, {}, true});
            },
            this);
    }

    void desarmerGuet()
    {
        if (guet != nullptr) api->io_free(guet);
        guet = nullptr;
        guetteur.reset();
    }
};

Melangeur::FabriqueSortie SortieAudioPulse::fabrique()
{
    return [](MoteurDeRendu& moteur, Fondation::Planificateur& planificateur) -> std::unique_ptr<SortieAudio> {
        return std::make_unique<SortieAudioPulse>(moteur, planificateur);
    };
}

Melangeur::FabriqueSortie SortieAudioPulse::avecRepli(SortieAudioDeRepli::Voie repli)
{
    // Read again at each failure: a server may have been declared since.
    return SortieAudioDeRepli::fabrique({"PulseAudio", fabrique()}, std::move(repli),
                                        [] { return LieuxDuServeurPulse::deCetteSession().serveurDeclare(); });
}

SortieAudioPulse::SortieAudioPulse(MoteurDeRendu& moteur, Fondation::Planificateur& planificateur)
    : boucle_(std::make_unique<Boucle>())
{
    boucle_->moteurDonne = &moteur;
    boucle_->repondre = {planificateur, vie_, [this](const Reponse& reponse) { recevoir(reponse); }};
    pa_threaded_mainloop_set_name(boucle_->boucle, "zdz-son");
    pa_threaded_mainloop_start(boucle_->boucle);
}

SortieAudioPulse::~SortieAudioPulse()
{
    vie_.finir();
    pa_threaded_mainloop_lock(boucle_->boucle);
    boucle_->voulu = false;
    boucle_->moteur = nullptr;
    pa_threaded_mainloop_unlock(boucle_->boucle);
    boucle_.reset();
}

void SortieAudioPulse::ouvrir()
{
    if (etat_ == Etat::joue || etat_ == Etat::ouverture) return;
    pa_threaded_mainloop_lock(boucle_->boucle);
    boucle_->voulu = true;
    ++boucle_->demande;
    boucle_->demanderAction();
    pa_threaded_mainloop_unlock(boucle_->boucle);
    etat_ = Etat::ouverture;
    raison_.clear();
    apparuPendantLEssai_ = false;
}

void SortieAudioPulse::fermer()
{
    // The server's callbacks run under the loop's lock: once it is ours, none is running, and the next ones find
    // no engine.
    pa_threaded_mainloop_lock(boucle_->boucle);
    boucle_->voulu = false;
    ++boucle_->demande;
    boucle_->moteur = nullptr;
    boucle_->demanderAction();
    pa_threaded_mainloop_unlock(boucle_->boucle);
    etat_ = Etat::fermee;
    raison_.clear();
}

void SortieAudioPulse::reactive(bool vif)
{
    if (vif == vif_) return;
    vif_ = vif;
    pa_threaded_mainloop_lock(boucle_->boucle);
    boucle_->vif = vif;
    boucle_->demanderAction();
    pa_threaded_mainloop_unlock(boucle_->boucle);
}

double SortieAudioPulse::retard() const
{
    if (etat_ != Etat::joue) return 0.0;
    return double(vif_ ? tramesVives : tramesAuRepos) / Sons::frequence + retardDuPeripherique;
}

void SortieAudioPulse::recevoir(const Reponse& reponse)
{
    std::uint64_t demande = 0;
    bool voulu = false;
    pa_threaded_mainloop_lock(boucle_->boucle);
    demande = boucle_->demande;
    voulu = boucle_->voulu;
    pa_threaded_mainloop_unlock(boucle_->boucle);
    if (!voulu) return;
    if (reponse.serveurApparu) {
        // A server came while an attempt was on its way: should that attempt fail (it looked a moment too soon),
        // the appearance is told with its failure.
        if (etat_ == Etat::muette)
            serveurApparu.emettre();
        else if (etat_ == Etat::ouverture)
            apparuPendantLEssai_ = true;
        return;
    }
    // Asked again since: the loop answers that request later.
    if (reponse.demande != demande) return;
    etat_ = reponse.etat;
    raison_ = reponse.raison;
    const bool apparu = std::exchange(apparuPendantLEssai_, false);
    changement.emettre();
    if (apparu && etat_ == Etat::muette) serveurApparu.emettre();
}

} // namespace Sons
