#pragma once

#include "Plateforme/ConnexionX11.hpp"
#include "Plateforme/ResolveurIdentite.hpp"

#include <QDBusConnection>
#include <filesystem>
#include <memory>
#include <string>

namespace Signaux {

/// Where the Linux sources read the desktop's activity: the servers and folders that a test replaces by private
/// ones.
struct AccesSysteme
{
    /// The X server; null when there is none (the X readings then report nothing).
    std::shared_ptr<Plateforme::ConnexionX11> x11;
    /// logind's bus.
    QDBusConnection busSysteme{QString()};
    /// The desktop's bus (screen savers, GNOME's idle monitor).
    QDBusConnection busSession{QString()};
    /// The session is a Wayland one: the window in front and idle time then come from the desktop, not only
    /// from the X server.
    bool sessionWayland = false;
    /// The compositor's socket (`WAYLAND_DISPLAY`) for its idle notifications; none asked for when empty.
    std::string affichageWayland;
    /// The logind session to watch when logind does not know our process; may be empty.
    std::string idSession;
    std::filesystem::path racineProc = "/proc";
    std::filesystem::path racineDev = "/dev";
    std::filesystem::path racineAsound = "/proc/asound";
    /// The sound server's address; libpulse's default when empty.
    std::string serveurPulse;
    /// The one resolver of application identities, shared by the sources that name applications.
    std::shared_ptr<Plateforme::ResolveurIdentite> resolveur;

    /// The real desktop: `$DISPLAY`, the system and session buses, the Wayland session's compositor, /proc, /dev,
    /// the default sound server, and the desktop's one resolver (`ResolveurIdentite::duBureau`).
    static AccesSysteme duBureau();
};

} // namespace Signaux
