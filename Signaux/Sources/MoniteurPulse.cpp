/*
 * Follows the server's recording streams and keeps the last complete list ready for readers.
 * Control runs on libpulse's thread: when the context becomes ready it subscribes to changes and
 * starts a reading, which lists the sources first, then the streams that record from them, and
 * publishes the result once both lists have ended. Two locks divide the state: libpulse's own
 * guards the context and the reading in progress, while `verrou_` guards just the published state
 * and list, so a reader never waits for a server round trip.
 */
#include "Signaux/Sources/MoniteurPulse.hpp"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/proplist.h>
#include <pulse/subscribe.h>
#include <pulse/thread-mainloop.h>
#include <utility>

namespace Signaux {

namespace {

std::string valeur(const pa_proplist* proprietes, const char* cle)
{
    // Null for an absent key, and a std::string must not be built from null; both cases come out
    // as an empty string.
    const char* texte = proprietes ? pa_proplist_gets(proprietes, cle) : nullptr;
    return texte ? texte : "";
}

/// Holds libpulse's lock for a scope (not to be taken on libpulse's own thread).
class Verrou
{
public:
    explicit Verrou(pa_threaded_mainloop* boucle) : boucle_(boucle) { pa_threaded_mainloop_lock(boucle_); }
    ~Verrou() { pa_threaded_mainloop_unlock(boucle_); }
    Verrou(const Verrou&) = delete;
    Verrou& operator=(const Verrou&) = delete;

private:
    pa_threaded_mainloop* boucle_;
};

} // namespace

MoniteurPulse::MoniteurPulse(std::string serveur) : serveur_(std::move(serveur))
{
    boucle_ = pa_threaded_mainloop_new();
    if (boucle_ && pa_threaded_mainloop_start(boucle_) < 0) {
        pa_threaded_mainloop_free(boucle_);
        boucle_ = nullptr;
    }
    if (!boucle_) {
        publier(Etat::indisponible);
        return;
    }
    // The loop's thread is already running here, so the context may be created and connected only
    // under its lock.
    Verrou verrou(boucle_);
    connecter();
}

MoniteurPulse::~MoniteurPulse()
{
    if (!boucle_) return;
    {
        // The lock is released before the stop below, which waits for the loop's thread to end;
        // holding it there would deadlock.
        Verrou verrou(boucle_);
        deconnecter();
    }
    pa_threaded_mainloop_stop(boucle_);
    pa_threaded_mainloop_free(boucle_);
}

MoniteurPulse::Etat MoniteurPulse::etat() const
{
    std::lock_guard verrou(verrou_);
    return etat_;
}

std::vector<MoniteurPulse::Enregistrement> MoniteurPulse::enregistrements() const
{
    std::lock_guard verrou(verrou_);
    return enregistrements_;
}

void MoniteurPulse::reconnecter()
{
    if (!boucle_) return;
    Verrou verrou(boucle_);
    deconnecter();
    connecter();
}

void MoniteurPulse::connecter()
{
    publier(Etat::connexion);
    pa_proplist* proprietes = pa_proplist_new();
    pa_proplist_sets(proprietes, PA_PROP_APPLICATION_NAME, "Zidedevovozez");
    pa_proplist_sets(proprietes, PA_PROP_APPLICATION_ID, "zidedevovozez");
    contexte_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(boucle_), "Zidedevovozez", proprietes);
    pa_proplist_free(proprietes);
    if (!contexte_) {
        publier(Etat::indisponible);
        return;
    }
    pa_context_set_state_callback(
        contexte_, [](pa_context*, void* moi) { static_cast<MoniteurPulse*>(moi)->surEtatContexte(); }, this);
    // Success here means just that the attempt has begun; its outcome arrives later through
    // `surEtatContexte`. A null server name selects libpulse's default.
    if (pa_context_connect(contexte_, serveur_.empty() ? nullptr : serveur_.c_str(), PA_CONTEXT_NOAUTOSPAWN, nullptr) <
        0)
        publier(Etat::indisponible);
}

void MoniteurPulse::deconnecter()
{
    if (!contexte_) return;
    // Callbacks are detached first because disconnecting moves the context to its terminated
    // state, which would otherwise call back into this object and publish `indisponible` in the
    // middle of a reconnection.
    pa_context_set_state_callback(contexte_, nullptr, nullptr);
    pa_context_set_subscribe_callback(contexte_, nullptr, nullptr);
    pa_context_disconnect(contexte_);
    pa_context_unref(contexte_);
    contexte_ = nullptr;
    // A reading cut off by the disconnection never gets its end callback. Were this flag left set,
    // `relire` on the next connection would just note the request and no list would be read again.
    lectureEnCours_ = false;
    aRelire_ = false;
}

void MoniteurPulse::surEtatContexte()
{
    switch (pa_context_get_state(contexte_)) {
    case PA_CONTEXT_READY: {
        pa_context_set_subscribe_callback(
            contexte_,
            [](pa_context*, pa_subscription_event_type_t, uint32_t, void* moi) {
                static_cast<MoniteurPulse*>(moi)->relire();
            },
            this);
        // Sources are watched as well as streams, since the set of monitors decides which streams
        // count.
        const auto masque =
            static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SOURCE | PA_SUBSCRIPTION_MASK_SOURCE_OUTPUT);
        if (pa_operation* operation = pa_context_subscribe(contexte_, masque, nullptr, nullptr))
            pa_operation_unref(operation);
        relire();
        break;
    }
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        publier(Etat::indisponible);
        break;
    default:
        break;
    }
}

// The whole list is read again at each change: a change notice says which stream changed, not how, and the
// lists are a handful of entries long.
void MoniteurPulse::relire()
{
    // One reading at a time, as both share `moniteurs_` and `collecte_`. Notices that arrive
    // meanwhile merge: three during one reading set the flag once and cause a single further
    // reading.
    if (lectureEnCours_) {
        aRelire_ = true;
        return;
    }
    lectureEnCours_ = true;
    moniteurs_.clear();
    collecte_.clear();
    pa_operation* operation = pa_context_get_source_info_list(
        contexte_,
        [](pa_context*, const pa_source_info* info, int fin, void* moi) {
            static_cast<MoniteurPulse*>(moi)->surSource(info, fin);
        },
        this);
    if (!operation) {
        lectureEnCours_ = false;
        return;
    }
    pa_operation_unref(operation);
}

void MoniteurPulse::surSource(const pa_source_info* info, int fin)
{
    // libpulse calls once per entry with `fin` at 0, then once more with a positive value at the
    // end of the list, or a negative one on failure.
    if (fin == 0) {
        if (info && info->monitor_of_sink != PA_INVALID_INDEX) moniteurs_.insert(info->index);
        return;
    }
    // Streams are requested only after the last source, so that `surSortie` can test each against
    // a complete set of monitors.
    pa_operation* operation = fin < 0 ? nullptr
                                      : pa_context_get_source_output_info_list(
                                            contexte_,
                                            [](pa_context*, const pa_source_output_info* info, int fin, void* moi) {
                                                static_cast<MoniteurPulse*>(moi)->surSortie(info, fin);
                                            },
                                            this);
    // The reading is abandoned without publishing, so the previous list stays in place.
    if (!operation) {
        lectureEnCours_ = false;
        if (std::exchange(aRelire_, false)) relire();
        return;
    }
    pa_operation_unref(operation);
}

void MoniteurPulse::surSortie(const pa_source_output_info* info, int fin)
{
    if (fin == 0) {
        if (info && !info->corked && !moniteurs_.count(info->source)) {
            Enregistrement enregistrement{valeur(info->proplist, PA_PROP_APPLICATION_ID),
                                          valeur(info->proplist, PA_PROP_APPLICATION_NAME),
                                          valeur(info->proplist, PA_PROP_APPLICATION_PROCESS_BINARY)};
            if (enregistrement.idApplication.empty())
                enregistrement.idApplication = valeur(info->proplist, "pipewire.access.portal.app_id");
            collecte_.push_back(std::move(enregistrement));
        }
        return;
    }
    lectureEnCours_ = false;
    // List and state change under one lock, so `pret` is never visible before its list. After a
    // failed listing (`fin` negative) both keep their earlier values.
    if (fin > 0) {
        std::lock_guard verrou(verrou_);
        enregistrements_ = collecte_;
        etat_ = Etat::pret;
    }
    // `lectureEnCours_` must already be false here, or `relire` would merely set the flag again
    // and return.
    if (std::exchange(aRelire_, false)) relire();
}

void MoniteurPulse::publier(Etat etat)
{
    std::lock_guard verrou(verrou_);
    etat_ = etat;
    // Streams of a lost or replaced connection are not shown as current.
    if (etat != Etat::pret) enregistrements_.clear();
}

} // namespace Signaux
