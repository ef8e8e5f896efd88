#pragma once

#include "commun/DossierTemporaire.hpp"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct wl_display;

namespace Essai {

/// A Wayland compositor of the tests' own, on a thread of its own: a seat and, on request, the idle notification
/// protocol (`ext-idle-notify-v1`), whose notifications the test sets idle and back.
class CompositeurFactice
{
public:
    /// `avecInactivite`: offers ext_idle_notifier_v1.
    explicit CompositeurFactice(bool avecInactivite = true);
    ~CompositeurFactice();
    CompositeurFactice(const CompositeurFactice&) = delete;
    CompositeurFactice& operator=(const CompositeurFactice&) = delete;

    /// Its socket, as a client names it (an absolute path); empty when it could not start.
    const std::string& affichage() const { return affichage_; }

    /// The timeouts (milliseconds) of the idle notifications clients asked for, live ones only.
    std::vector<std::uint32_t> notifications();
    /// Every live notification says "idled", or "resumed"; returns once sent.
    void inactif();
    void retour();
    /// Disconnects every client, as a compositor that goes away.
    void deconnecterTout();

    /// A client's notification (the compositor's thread only).
    struct Notification;
    void ajouter(Notification* notification);
    void retirer(Notification* notification);

private:
    void executer(std::function<void()> travail);
    void boucle();

    DossierTemporaire dossier_;
    std::string affichage_;
    wl_display* serveur_ = nullptr;
    std::mutex verrou_;
    std::vector<std::function<void()>> travaux_;
    std::vector<Notification*> notifications_;
    std::atomic<bool> fin_{false};
    std::thread fil_;
};

} // namespace Essai
