#include "Signaux/Sources/LecteurInactiviteX11.hpp"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <xcb/screensaver.h>
#include <xcb/sync.h>

namespace Signaux {

namespace {

struct Liberer
{
    void operator()(void* p) const { std::free(p); }
};
template <class T> using Reponse = std::unique_ptr<T, Liberer>;

constexpr std::uint32_t toutesLesValeurs = XCB_SYNC_CA_COUNTER | XCB_SYNC_CA_VALUE_TYPE | XCB_SYNC_CA_VALUE |
                                           XCB_SYNC_CA_TEST_TYPE | XCB_SYNC_CA_DELTA | XCB_SYNC_CA_EVENTS;

std::int64_t valeur(xcb_sync_int64_t v)
{
    return (static_cast<std::int64_t>(v.hi) << 32) | v.lo;
}

xcb_sync_int64_t int64(std::int64_t v)
{
    return {static_cast<std::int32_t>(v >> 32), static_cast<std::uint32_t>(v & 0xFFFFFFFF)};
}

/// The IDLETIME counter in the server's list, 0 when it has none. The list is read from its bytes: libxcb's
/// accessors take each name two bytes too far (they step over the padding of their structure, which the protocol
/// does not have) and would misread every entry after a name of a length not a multiple of four.
std::uint32_t compteurIdle(const xcb_sync_list_system_counters_reply_t& liste)
{
    constexpr std::string_view idle = "IDLETIME";
    // Each entry: counter (4 bytes), resolution (8), name length (2), the name, padding to a multiple of 4.
    constexpr std::size_t entete = 14;
    const auto* octets = reinterpret_cast<const std::uint8_t*>(&liste + 1);
    const std::size_t taille = std::size_t{liste.length} * 4;
    std::size_t position = 0;
    for (std::uint32_t i = 0; i < liste.counters_len && position + entete <= taille; ++i) {
        std::uint32_t compteur = 0;
        std::uint16_t longueur = 0;
        std::memcpy(&compteur, octets + position, sizeof compteur);
        std::memcpy(&longueur, octets + position + 12, sizeof longueur);
        if (position + entete + longueur > taille) break;
        const std::string_view nom(reinterpret_cast<const char*>(octets + position + entete), longueur);
        if (nom == idle) return compteur;
        position += (entete + longueur + 3) & ~std::size_t{3};
    }
    return 0;
}

} // namespace

LecteurInactiviteX11::LecteurInactiviteX11(std::shared_ptr<Plateforme::ConnexionX11> x11, double seuil, bool alarme)
    : x11_(std::move(x11)), seuil_(seuil), alarmeVoulue_(alarme)
{}

LecteurInactiviteX11::~LecteurInactiviteX11()
{
    if (alarme_ != 0 && x11_ && x11_->estValide()) {
        xcb_sync_destroy_alarm(x11_->xcb(), alarme_);
        xcb_flush(x11_->xcb());
    }
}

std::optional<double> LecteurInactiviteX11::inactivite()
{
    if (!x11_) return std::nullopt;
    if (!preparee_) {
        preparee_ = true;
        if (alarmeVoulue_ && !preparerAlarme()) alarme_ = 0;
    }
    if (alarme_ == 0) return demander();
    if (!x11_->estValide()) return std::nullopt;
    // Events read along with another reader's replies wait in the connection's queue: handed out at the next turn.
    x11_->recupererEvenements();
    if (!inactifDepuis_) return 0.0;
    return std::chrono::duration<double>(Horloge::now() - *inactifDepuis_).count();
}

bool LecteurInactiviteX11::preparerAlarme()
{
    if (!x11_->aExtension(&xcb_sync_id)) return false;
    xcb_connection_t* connexion = x11_->xcb();
    // The extension must be told the version its client speaks before anything else; both are asked at once.
    const auto initialisation = xcb_sync_initialize(connexion, XCB_SYNC_MAJOR_VERSION, XCB_SYNC_MINOR_VERSION);
    const auto liste = xcb_sync_list_system_counters(connexion);
    Reponse<xcb_sync_initialize_reply_t> version(xcb_sync_initialize_reply(connexion, initialisation, nullptr));
    Reponse<xcb_sync_list_system_counters_reply_t> compteurs(
        xcb_sync_list_system_counters_reply(connexion, liste, nullptr));
    if (!version || !compteurs) return false;
    compteur_ = compteurIdle(*compteurs);
    if (compteur_ == 0) return false;

    // Where the idle time stands now: the alarm tells crossings only.
    Reponse<xcb_sync_query_counter_reply_t> actuel(
        xcb_sync_query_counter_reply(connexion, xcb_sync_query_counter(connexion, compteur_), nullptr));
    if (!actuel) return false;
    const double secondes = static_cast<double>(valeur(actuel->counter_value)) / 1000;
    if (secondes >= seuil_)
        inactifDepuis_ =
            Horloge::now() - std::chrono::duration_cast<Horloge::duration>(std::chrono::duration<double>(secondes));

    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connexion, &xcb_sync_id);
    if (!extension) return false;
    premierEvenement_ = extension->first_event;
    ecoute_ = x11_->ecouter([this](const xcb_generic_event_t& evenement) { surEvenement(evenement); });
    alarme_ = xcb_generate_id(connexion);
    const xcb_sync_create_alarm_value_list_t valeurs = valeursAlarme();
    const auto creation = xcb_sync_create_alarm_aux_checked(connexion, alarme_, toutesLesValeurs, &valeurs);
    if (xcb_generic_error_t* erreur = xcb_request_check(connexion, creation)) {
        std::free(erreur);
        ecoute_.deconnecter();
        return false;
    }
    return true;
}

xcb_sync_create_alarm_value_list_t LecteurInactiviteX11::valeursAlarme() const
{
    const auto seuilMs = static_cast<std::int64_t>(std::llround(seuil_ * 1000));
    // Idle: the counter falls back from at least `seuil` when input comes. Active: it reaches `seuil`. Each
    // crossing is told once (a transition), and the alarm is set again for the next one.
    const bool inactif = inactifDepuis_.has_value();
    return {compteur_,
            XCB_SYNC_VALUETYPE_ABSOLUTE,
            int64(inactif ? seuilMs - 1 : seuilMs),
            static_cast<std::uint32_t>(inactif ? XCB_SYNC_TESTTYPE_NEGATIVE_TRANSITION
                                               : XCB_SYNC_TESTTYPE_POSITIVE_TRANSITION),
            int64(0),
            1};
}

void LecteurInactiviteX11::armer()
{
    const xcb_sync_create_alarm_value_list_t v = valeursAlarme();
    const xcb_sync_change_alarm_value_list_t valeurs{v.counter, v.valueType, v.value, v.testType, v.delta, v.events};
    xcb_sync_change_alarm_aux(x11_->xcb(), alarme_, toutesLesValeurs, &valeurs);
    xcb_flush(x11_->xcb());
}

void LecteurInactiviteX11::surEvenement(const xcb_generic_event_t& evenement)
{
    if ((evenement.response_type & 0x7F) != premierEvenement_ + XCB_SYNC_ALARM_NOTIFY) return;
    const auto& notification = reinterpret_cast<const xcb_sync_alarm_notify_event_t&>(evenement);
    if (notification.alarm != alarme_) return;
    const std::int64_t compteur = valeur(notification.counter_value);
    if (compteur >= static_cast<std::int64_t>(std::llround(seuil_ * 1000))) {
        // The counter's value when it crossed: the idle time began that long ago.
        inactifDepuis_ = Horloge::now() - std::chrono::duration_cast<Horloge::duration>(
                                              std::chrono::duration<double>(static_cast<double>(compteur) / 1000));
    } else {
        inactifDepuis_.reset();
    }
    armer();
}

std::optional<double> LecteurInactiviteX11::demander()
{
    if (!x11_->aExtension(&xcb_screensaver_id)) return std::nullopt;
    auto* connexion = x11_->xcb();
    const auto cookie = xcb_screensaver_query_info(connexion, x11_->racine());
    auto* reponse = xcb_screensaver_query_info_reply(connexion, cookie, nullptr);
    x11_->recupererEvenements();
    if (!reponse) return std::nullopt;
    const double secondes = reponse->ms_since_user_input / 1000.0;
    std::free(reponse);
    return secondes;
}

} // namespace Signaux
