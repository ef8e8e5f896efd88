#include "Signaux/Sources/AccesSysteme.hpp"

#include "Signaux/Sources/SourceInactivite.hpp"

#include <cstdlib>

namespace Signaux {

AccesSysteme AccesSysteme::duBureau()
{
    AccesSysteme acces;
    acces.x11 = Plateforme::ConnexionX11::ouvrir();
    acces.busSysteme = QDBusConnection::systemBus();
    acces.busSession = QDBusConnection::sessionBus();
    acces.sessionWayland = SourceInactivite::sessionWaylandSelonEnvironnement();
    if (const char* session = std::getenv("XDG_SESSION_ID")) acces.idSession = session;
    acces.resolveur = Plateforme::ResolveurIdentite::duBureau();
    return acces;
}

} // namespace Signaux
