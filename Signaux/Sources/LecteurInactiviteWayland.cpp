#include "Signaux/Sources/LecteurInactiviteWayland.hpp"

#include "ext-idle-notify-v1-client-protocol.h"

#include <QSocketNotifier>
#include <cmath>
#include <cstring>
#include <poll.h>
#include <wayland-client.h>

namespace Signaux {

namespace {

LecteurInactiviteWayland& lecteurDe(void* donnees)
{
    return *static_cast<LecteurInactiviteWayland*>(donnees);
}

void global(void* donnees, wl_registry* registre, std::uint32_t nom, const char* interface, std::uint32_t version)
{
    lecteurDe(donnees).surGlobal(registre, nom, interface, version);
}

void globalRetire(void*, wl_registry*, std::uint32_t)
{}

const wl_registry_listener ecouteRegistre{global, globalRetire};

void synchroFaite(void* donnees, wl_callback*, std::uint32_t)
{
    lecteurDe(donnees).surListeComplete();
}

const wl_callback_listener ecouteSynchro{synchroFaite};

void inactif(void* donnees, ext_idle_notification_v1*)
{
    lecteurDe(donnees).surInactif();
}

void retour(void* donnees, ext_idle_notification_v1*)
{
    lecteurDe(donnees).surRetour();
}

const ext_idle_notification_v1_listener ecouteNotification{inactif, retour};

} // namespace

LecteurInactiviteWayland::LecteurInactiviteWayland(std::string affichage, double seuil)
    : affichage_(std::move(affichage)), seuil_(seuil)
{}

LecteurInactiviteWayland::~LecteurInactiviteWayland()
{
    fermer(Etat::indisponible);
}

std::optional<double> LecteurInactiviteWayland::inactivite()
{
    if (!connexionTentee_) connecter();
    pomper();
    if (etat_ != Etat::pret) return std::nullopt;
    if (!inactifDepuis_) return 0.0;
    return std::chrono::duration<double>(Horloge::now() - *inactifDepuis_).count();
}

void LecteurInactiviteWayland::connecter()
{
    connexionTentee_ = true;
    if (affichage_.empty()) return fermer(Etat::indisponible);
    connexion_ = wl_display_connect(affichage_.c_str());
    if (!connexion_) return fermer(Etat::indisponible);
    registre_ = wl_display_get_registry(connexion_);
    wl_registry_add_listener(registre_, &ecouteRegistre, this);
    // The compositor lists its globals, then answers this: the list is complete.
    synchro_ = wl_display_sync(connexion_);
    wl_callback_add_listener(synchro_, &ecouteSynchro, this);
    wl_display_flush(connexion_);
    veille_ = std::make_unique<QSocketNotifier>(wl_display_get_fd(connexion_), QSocketNotifier::Read);
    QObject::connect(veille_.get(), &QSocketNotifier::activated, veille_.get(), [this] { pomper(); });
}

void LecteurInactiviteWayland::pomper()
{
    if (!connexion_) return;
    // The usual dance of a client that reads its socket itself: prepare, read only what is there, dispatch.
    while (wl_display_prepare_read(connexion_) != 0)
        wl_display_dispatch_pending(connexion_);
    pollfd attente{wl_display_get_fd(connexion_), POLLIN, 0};
    if (::poll(&attente, 1, 0) > 0)
        wl_display_read_events(connexion_);
    else
        wl_display_cancel_read(connexion_);
    wl_display_dispatch_pending(connexion_);
    // Closed here rather than in a handler: the connection must outlive its dispatch.
    if (etat_ == Etat::indisponible || wl_display_get_error(connexion_) != 0) return fermer(Etat::indisponible);
    wl_display_flush(connexion_);
}

void LecteurInactiviteWayland::surGlobal(wl_registry* registre, std::uint32_t nom, const char* interface, std::uint32_t)
{
    if (!siege_ && std::strcmp(interface, wl_seat_interface.name) == 0)
        siege_ = static_cast<wl_seat*>(wl_registry_bind(registre, nom, &wl_seat_interface, 1));
    else if (!notificateur_ && std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0)
        notificateur_ =
            static_cast<ext_idle_notifier_v1*>(wl_registry_bind(registre, nom, &ext_idle_notifier_v1_interface, 1));
}

void LecteurInactiviteWayland::surListeComplete()
{
    wl_callback_destroy(synchro_);
    synchro_ = nullptr;
    if (!siege_ || !notificateur_) {
        // Nothing to listen to on this compositor: `pomper` closes the connection once out of the dispatch.
        etat_ = Etat::indisponible;
        return;
    }
    const auto seuilMs = static_cast<std::uint32_t>(std::lround(seuil_ * 1000));
    notification_ = ext_idle_notifier_v1_get_idle_notification(notificateur_, seuilMs, siege_);
    ext_idle_notification_v1_add_listener(notification_, &ecouteNotification, this);
    etat_ = Etat::pret;
}

void LecteurInactiviteWayland::surInactif()
{
    // Told once `seuil` has passed without input: the idle time began that long ago.
    inactifDepuis_ =
        Horloge::now() - std::chrono::duration_cast<Horloge::duration>(std::chrono::duration<double>(seuil_));
}

void LecteurInactiviteWayland::surRetour()
{
    inactifDepuis_.reset();
}

void LecteurInactiviteWayland::fermer(Etat etat)
{
    etat_ = etat;
    inactifDepuis_.reset();
    if (veille_) {
        // Possibly from inside its own signal: it goes at the next turn.
        veille_->setEnabled(false);
        veille_.release()->deleteLater();
    }
    if (notification_) ext_idle_notification_v1_destroy(notification_);
    if (notificateur_) ext_idle_notifier_v1_destroy(notificateur_);
    if (siege_) wl_seat_destroy(siege_);
    if (synchro_) wl_callback_destroy(synchro_);
    if (registre_) wl_registry_destroy(registre_);
    notification_ = nullptr;
    notificateur_ = nullptr;
    siege_ = nullptr;
    synchro_ = nullptr;
    registre_ = nullptr;
    if (connexion_) wl_display_disconnect(connexion_);
    connexion_ = nullptr;
}

} // namespace Signaux
