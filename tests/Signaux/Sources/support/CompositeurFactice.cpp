/*
 * Runs a small Wayland server on a thread of its own, so that a test can play the idle events its
 * clients receive. Requests arrive as C callbacks on that thread and fill a list of live
 * notifications; the test's thread queues work and waits until the loop has run it. One mutex
 * guards both the queue and the list. The socket must listen and the globals must exist before the
 * thread starts.
 */
#include "Signaux/Sources/support/CompositeurFactice.hpp"

#include "ext-idle-notify-v1-server-protocol.h"

#include <algorithm>
#include <future>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-server.h>

namespace Essai {

// Lives as long as its wl_resource: demanderNotification creates it, finNotification deletes it.
struct CompositeurFactice::Notification
{
    CompositeurFactice* compositeur;
    wl_resource* ressource;
    std::uint32_t delaiMs;
};

namespace {

void detruireRessource(wl_client*, wl_resource* ressource)
{
    wl_resource_destroy(ressource);
}

// The seat: nothing but its existence is used.
void rienRessource(wl_client*, wl_resource*, std::uint32_t)
{}
const struct wl_seat_interface implementationSiege = {rienRessource, rienRessource, rienRessource, detruireRessource};

void lierSiege(wl_client* client, void*, std::uint32_t version, std::uint32_t id)
{
    auto* ressource = wl_resource_create(client, &wl_seat_interface, static_cast<int>(version), id);
    wl_resource_set_implementation(ressource, &implementationSiege, nullptr, nullptr);
}

const struct ext_idle_notification_v1_interface implementationNotification = {detruireRessource};

// libwayland calls this when the resource goes, whether the client asked for it or disconnected.
// The notification leaves the list before it is deleted, so that inactif and retour never send
// through a freed pointer.
void finNotification(wl_resource* ressource)
{
    auto* notification = static_cast<CompositeurFactice::Notification*>(wl_resource_get_user_data(ressource));
    notification->compositeur->retirer(notification);
    delete notification;
}

void demanderNotification(wl_client* client, wl_resource* notificateur, std::uint32_t id, std::uint32_t delai,
                          wl_resource*)
{
    auto* compositeur = static_cast<CompositeurFactice*>(wl_resource_get_user_data(notificateur));
    auto* ressource = wl_resource_create(client, &ext_idle_notification_v1_interface, 1, id);
    auto* notification = new CompositeurFactice::Notification{compositeur, ressource, delai};
    wl_resource_set_implementation(ressource, &implementationNotification, notification, finNotification);
    compositeur->ajouter(notification);
}

const struct ext_idle_notifier_v1_interface implementationNotificateur = {detruireRessource, demanderNotification};

// `compositeur` is the `this` given to wl_global_create; kept as the notifier's user data, it is
// how demanderNotification finds its way back to the object.
void lierNotificateur(wl_client* client, void* compositeur, std::uint32_t version, std::uint32_t id)
{
    auto* ressource = wl_resource_create(client, &ext_idle_notifier_v1_interface, static_cast<int>(version), id);
    wl_resource_set_implementation(ressource, &implementationNotificateur, compositeur, nullptr);
}

} // namespace

CompositeurFactice::CompositeurFactice(bool avecInactivite)
{
    serveur_ = wl_display_create();
    if (!serveur_) return;
    const auto chemin = dossier_ / "wayland-essai";
    const int prise = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    const std::string texte = chemin.string();
    // A path as long as sun_path is refused too, which keeps a zero byte at its end: with 108
    // bytes, 107 characters pass and 108 do not.
    if (prise < 0 || texte.size() >= sizeof adresse.sun_path) return;
    std::copy(texte.begin(), texte.end(), adresse.sun_path);
    if (::bind(prise, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0 || ::listen(prise, 8) != 0 ||
        wl_display_add_socket_fd(serveur_, prise) != 0) {
        ::close(prise);
        return;
    }
    wl_global_create(serveur_, &wl_seat_interface, 1, nullptr, lierSiege);
    if (avecInactivite) wl_global_create(serveur_, &ext_idle_notifier_v1_interface, 1, this, lierNotificateur);
    // Set only once everything above has succeeded, so an empty name tells the caller that the
    // start failed.
    affichage_ = texte;
    fil_ = std::thread([this] { boucle(); });
}

CompositeurFactice::~CompositeurFactice()
{
    fin_ = true;
    // The loop sees `fin_` after its current turn. It must have ended before the display is
    // destroyed under it.
    if (fil_.joinable()) fil_.join();
    if (serveur_) {
        wl_display_destroy_clients(serveur_);
        wl_display_destroy(serveur_);
    }
}

void CompositeurFactice::boucle()
{
    auto* boucle = wl_display_get_event_loop(serveur_);
    while (!fin_) {
        // Queued work does not wake the loop; the 20 ms limit bounds how long it waits for an idle
        // one.
        wl_event_loop_dispatch(boucle, 20);
        std::vector<std::function<void()>> travaux;
        {
            std::lock_guard verrou(verrou_);
            // Taken out under the lock but run without it: the work locks `verrou_` again,
            // directly or through retirer, and the mutex is not recursive.
            travaux.swap(travaux_);
        }
        for (auto& travail : travaux)
            travail();
        wl_display_flush_clients(serveur_);
    }
}

void CompositeurFactice::executer(std::function<void()> travail)
{
    // Without a thread nothing would empty the queue and the wait below would never end. For the
    // same reason, work run by the loop must not call executer.
    if (!fil_.joinable()) return;
    std::promise<void> fait;
    auto fini = fait.get_future();
    {
        std::lock_guard verrou(verrou_);
        // Capturing by reference holds because this frame stays until `fait` is set.
        travaux_.push_back([&] {
            travail();
            fait.set_value();
        });
    }
    fini.wait();
}

void CompositeurFactice::ajouter(Notification* notification)
{
    std::lock_guard verrou(verrou_);
    notifications_.push_back(notification);
}

void CompositeurFactice::retirer(Notification* notification)
{
    std::lock_guard verrou(verrou_);
    std::erase(notifications_, notification);
}

std::vector<std::uint32_t> CompositeurFactice::notifications()
{
    std::lock_guard verrou(verrou_);
    std::vector<std::uint32_t> delais;
    for (const auto* notification : notifications_)
        delais.push_back(notification->delaiMs);
    return delais;
}

void CompositeurFactice::inactif()
{
    executer([this] {
        std::lock_guard verrou(verrou_);
        for (auto* notification : notifications_)
            ext_idle_notification_v1_send_idled(notification->ressource);
    });
}

void CompositeurFactice::retour()
{
    executer([this] {
        std::lock_guard verrou(verrou_);
        for (auto* notification : notifications_)
            ext_idle_notification_v1_send_resumed(notification->ressource);
    });
}

void CompositeurFactice::deconnecterTout()
{
    // Destroying the clients destroys their resources, so finNotification empties the list on the
    // way.
    executer([this] { wl_display_destroy_clients(serveur_); });
}

} // namespace Essai
