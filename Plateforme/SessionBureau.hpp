#pragma once

#include <map>
#include <string>

namespace Plateforme {

/// What kind of desktop session the application runs in, as the session's environment tells it.
struct SessionBureau
{
    /// A Wayland session: the application still runs as an X11 client (through XWayland), and what the X server
    /// sees of the other windows and of the input is only what X clients do.
    bool wayland = false;
    /// The compositor's socket (`WAYLAND_DISPLAY`); empty outside a Wayland session or when it is not named.
    std::string affichageWayland;
    /// The desktop names of `XDG_CURRENT_DESKTOP`, colon-separated ("GNOME", "KDE", "ubuntu:GNOME").
    std::string bureaux;

    /// Whether `XDG_CURRENT_DESKTOP` names `nom` (letter case aside).
    bool estBureau(const std::string& nom) const;

    /// From the variables: `XDG_SESSION_TYPE` is "wayland", or `WAYLAND_DISPLAY` is set and not empty.
    static SessionBureau depuis(const std::map<std::string, std::string>& variables);
    /// From this process's environment.
    static SessionBureau actuelle();
};

} // namespace Plateforme
