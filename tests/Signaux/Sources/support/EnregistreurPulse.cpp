/*
 * Opens a PulseAudio recording stream through libpulse's threaded loop and turns its asynchronous
 * answers into blocking calls. Callbacks on the loop's thread only signal, or count an answer and
 * signal; the calling thread sleeps in attendre and tests its condition again at each signal. The
 * loop's lock covers the context, the stream and the counters, and is held around each use of them
 * once the loop runs.
 */
#include "Signaux/Sources/support/EnregistreurPulse.hpp"

#include <chrono>
#include <pulse/pulseaudio.h>

namespace Essai {

namespace {

// The 0 means that the loop's thread does not wait for the woken thread to acknowledge.
void signaler(pa_threaded_mainloop* boucle)
{
    pa_threaded_mainloop_signal(boucle, 0);
}

} // namespace

EnregistreurPulse::EnregistreurPulse(const std::string& serveur, const std::string& source,
                                     const std::string& idApplication)
    : EnregistreurPulse(serveur, source, {{PA_PROP_APPLICATION_NAME, "essai"}, {PA_PROP_APPLICATION_ID, idApplication}})
{}

EnregistreurPulse::EnregistreurPulse(const std::string& serveur, const std::string& source,
                                     const std::map<std::string, std::string>& proprietesDuClient)
{
    boucle_ = pa_threaded_mainloop_new();
    pa_proplist* proprietes = pa_proplist_new();
    for (const auto& [cle, valeur] : proprietesDuClient)
        pa_proplist_sets(proprietes, cle.c_str(), valeur.c_str());
    // Locked before the start, so no callback runs during the set-up except while attendre waits.
    pa_threaded_mainloop_lock(boucle_);
    pa_threaded_mainloop_start(boucle_);
    // No name argument: the application's name is whatever the properties say, an empty one included.
    contexte_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(boucle_), nullptr, proprietes);
    pa_proplist_free(proprietes);
    pa_context_set_state_callback(
        contexte_, [](pa_context*, void* boucle) { signaler(static_cast<pa_threaded_mainloop*>(boucle)); }, boucle_);
    pa_context_connect(contexte_, serveur.c_str(), PA_CONTEXT_NOAUTOSPAWN, nullptr);
    // The wait also ends on a failed or closed connection, hence the second look for READY; the
    // stream below is treated alike.
    const bool connecte = attendre([](EnregistreurPulse& moi) {
                              const auto etat = pa_context_get_state(moi.contexte_);
                              return etat == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(etat);
                          }) &&
                          pa_context_get_state(contexte_) == PA_CONTEXT_READY;
    if (connecte) {
        const pa_sample_spec format{PA_SAMPLE_S16LE, 48000, 1};
        flux_ = pa_stream_new(contexte_, "enregistrement", &format, nullptr);
        pa_stream_set_state_callback(
            flux_, [](pa_stream*, void* boucle) { signaler(static_cast<pa_threaded_mainloop*>(boucle)); }, boucle_);
        // Started corked: nothing is recorded until corker(false).
        pa_stream_connect_record(flux_, source.c_str(), nullptr, PA_STREAM_START_CORKED);
        pret_ = attendre([](EnregistreurPulse& moi) {
                    const auto etat = pa_stream_get_state(moi.flux_);
                    return etat == PA_STREAM_READY || !PA_STREAM_IS_GOOD(etat);
                }) &&
                pa_stream_get_state(flux_) == PA_STREAM_READY;
    }
    pa_threaded_mainloop_unlock(boucle_);
}

EnregistreurPulse::~EnregistreurPulse()
{
    // The loop still runs here, so the stream, then the context it belongs to, are taken down
    // under its lock.
    pa_threaded_mainloop_lock(boucle_);
    if (flux_) {
        pa_stream_disconnect(flux_);
        pa_stream_unref(flux_);
    }
    pa_context_disconnect(contexte_);
    pa_context_unref(contexte_);
    pa_threaded_mainloop_unlock(boucle_);
    // Stopping joins the loop's thread, which needs the lock to finish: it must be released first.
    pa_threaded_mainloop_stop(boucle_);
    pa_threaded_mainloop_free(boucle_);
}

bool EnregistreurPulse::attendre(bool (*condition)(EnregistreurPulse&))
{
    // Called with libpulse's lock held; pa_threaded_mainloop_wait releases it while waiting.
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Tested before the first wait, since the state may already be reached, and after each
    // wake-up, since a signal does not say what changed.
    while (!condition(*this)) {
        if (std::chrono::steady_clock::now() > fin) return false;
        pa_threaded_mainloop_wait(boucle_);
    }
    return true;
}

bool EnregistreurPulse::corker(bool corke)
{
    // `pret_` false can mean that there is no stream at all.
    if (!pret_) return false;
    pa_threaded_mainloop_lock(boucle_);
    // On a first call `reponses_` is 0 and `attendues_` becomes 1; the callback brings `reponses_`
    // to 1 and the wait ends.
    attendues_ = reponses_ + 1;
    pa_operation* operation = pa_stream_cork(
        flux_, corke ? 1 : 0,
        [](pa_stream*, int, void* moi) {
            auto* enregistreur = static_cast<EnregistreurPulse*>(moi);
            ++enregistreur->reponses_;
            signaler(enregistreur->boucle_);
        },
        this);
    bool fait = false;
    // No operation means that the request could not be made: no callback would come, so there is
    // nothing to wait for.
    if (operation) {
        fait = attendre([](EnregistreurPulse& moi) { return moi.reponses_ >= moi.attendues_; });
        pa_operation_unref(operation);
    }
    pa_threaded_mainloop_unlock(boucle_);
    return fait;
}

} // namespace Essai
