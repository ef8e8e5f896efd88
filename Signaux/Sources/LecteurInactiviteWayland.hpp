#pragma once

#include "Signaux/Sources/LecteurInactivite.hpp"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

class QSocketNotifier;
struct wl_display;
struct wl_registry;
struct wl_seat;
struct wl_callback;
struct ext_idle_notifier_v1;
struct ext_idle_notification_v1;

namespace Signaux {

/// Idle time from the compositor's `ext-idle-notify-v1` protocol (KWin, the wlroots compositors), through a
/// Wayland connection of its own: the application stays an X11 client.
///
/// Nothing is polled: the compositor says when the seat has had no input for `seuil` seconds ("idled", the idle
/// time is then `seuil` and grows with the clock) and when input comes back ("resumed", 0). Below `seuil` the
/// idle time reads 0. The connection is made at the first question; until the compositor has listed what it
/// offers, and where it offers no such notification, the reader knows nothing.
class LecteurInactiviteWayland final : public LecteurInactivite
{
public:
    using Horloge = std::chrono::steady_clock;

    /// Seconds without input after which the compositor tells us: far under the thresholds of drowsiness and
    /// absence, long enough that typing does not wake the application at every pause.
    static constexpr double seuilParDefaut = 5;

    enum class Etat
    {
        /// Not connected yet, or waiting for the compositor's list.
        attente,
        /// The compositor tells us.
        pret,
        /// No compositor, no such protocol, or the connection failed.
        indisponible,
    };

    /// `affichage`: the compositor's socket as `WAYLAND_DISPLAY` names it (a name in `XDG_RUNTIME_DIR`, or an
    /// absolute path); must not be empty.
    explicit LecteurInactiviteWayland(std::string affichage, double seuil = seuilParDefaut);
    ~LecteurInactiviteWayland() override;
    LecteurInactiviteWayland(const LecteurInactiviteWayland&) = delete;
    LecteurInactiviteWayland& operator=(const LecteurInactiviteWayland&) = delete;

    std::optional<double> inactivite() override;
    Etat etat() const { return etat_; }

    // ------------------------------------------------------------------------------------------------------
    // Called by the Wayland listeners.
    void surGlobal(wl_registry* registre, std::uint32_t nom, const char* interface, std::uint32_t version);
    void surListeComplete();
    void surInactif();
    void surRetour();

private:
    void connecter();
    /// Reads and dispatches what the compositor sent, without waiting.
    void pomper();
    void fermer(Etat etat);

    std::string affichage_;
    double seuil_;
    Etat etat_ = Etat::attente;
    bool connexionTentee_ = false;
    wl_display* connexion_ = nullptr;
    wl_registry* registre_ = nullptr;
    wl_callback* synchro_ = nullptr;
    wl_seat* siege_ = nullptr;
    ext_idle_notifier_v1* notificateur_ = nullptr;
    ext_idle_notification_v1* notification_ = nullptr;
    std::unique_ptr<QSocketNotifier> veille_;
    /// When the idle time began, once the compositor said the seat is idle.
    std::optional<Horloge::time_point> inactifDepuis_;
};

} // namespace Signaux
