#pragma once

#include "Fondation/Signal.hpp"
#include "Plateforme/ConnexionX11.hpp"
#include "Signaux/Sources/LecteurInactivite.hpp"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <xcb/sync.h>

namespace Signaux {

/// The X server's idle time. On a Wayland session the X server (XWayland) only sees the input of X clients and
/// would call an active user idle: for X11 sessions only.
///
/// Where the server offers the SYNC extension's IDLETIME counter, nothing is asked at each reading: an alarm of
/// the server says when the input has been left alone for `seuil` seconds (the idle time is then `seuil` and grows
/// with the clock), and another when input comes back (0); below `seuil` the idle time reads 0, as the Wayland
/// compositors' notifications give it. Elsewhere (no SYNC, no IDLETIME, an alarm refused), or when asked not to
/// use the alarm, each reading asks the MIT-SCREEN-SAVER extension's counter.
class LecteurInactiviteX11 final : public LecteurInactivite
{
public:
    using Horloge = std::chrono::steady_clock;

    /// Seconds without input after which the server's alarm tells us: far under the thresholds of drowsiness and
    /// absence, long enough that typing does not wake the application at every pause.
    static constexpr double seuilParDefaut = 5;

    /// `alarme` false: the screen saver's counter at every reading, even where the alarm could be had.
    explicit LecteurInactiviteX11(std::shared_ptr<Plateforme::ConnexionX11> x11, double seuil = seuilParDefaut,
                                  bool alarme = true);
    ~LecteurInactiviteX11() override;
    LecteurInactiviteX11(const LecteurInactiviteX11&) = delete;
    LecteurInactiviteX11& operator=(const LecteurInactiviteX11&) = delete;

    /// The first reading sets the alarm up (a few round trips to the server, once).
    std::optional<double> inactivite() override;
    /// Whether the readings come from the server's alarm (known after the first reading).
    bool parAlarme() const { return alarme_ != 0; }

private:
    /// Finds the IDLETIME counter and sets the alarm on it; false where the server cannot.
    bool preparerAlarme();
    /// The alarm that tells the next crossing: input left alone for `seuil` (while active), or input coming back
    /// (while idle).
    xcb_sync_create_alarm_value_list_t valeursAlarme() const;
    /// Sets the alarm for the next crossing.
    void armer();
    void surEvenement(const xcb_generic_event_t& evenement);
    /// The screen saver's counter, asked now.
    std::optional<double> demander();

    std::shared_ptr<Plateforme::ConnexionX11> x11_;
    double seuil_;
    bool alarmeVoulue_;
    bool preparee_ = false;
    std::uint32_t compteur_ = 0;
    std::uint32_t alarme_ = 0;
    std::uint8_t premierEvenement_ = 0;
    /// When the idle time began, while the server says input has been left alone for `seuil`.
    std::optional<Horloge::time_point> inactifDepuis_;
    Fondation::Connexion ecoute_;
};

} // namespace Signaux
