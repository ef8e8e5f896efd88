/*
 * Fills one value with the real desktop's connections and session details; fields not set here,
 * such as `racineProc`, keep their defaults.
 */
#include "Signaux/Sources/AccesSysteme.hpp"

#include "Plateforme/SessionBureau.hpp"

#include <cstdlib>

namespace Signaux {

AccesSysteme AccesSysteme::duBureau()
{
    AccesSysteme acces;
    acces.x11 = Plateforme::ConnexionX11::ouvrir();
    acces.busSysteme = QDBusConnection::systemBus();
    acces.busSession = QDBusConnection::sessionBus();
    const auto session = Plateforme::SessionBureau::actuelle();
    acces.sessionWayland = session.wayland;
    acces.affichageWayland = session.affichageWayland;
    // An unset variable gives null, which must not reach `std::string`; `idSession` then stays
    // empty.
    if (const char* session = std::getenv("XDG_SESSION_ID")) acces.idSession = session;
    acces.resolveur = Plateforme::ResolveurIdentite::duBureau();
    return acces;
}

} // namespace Signaux
