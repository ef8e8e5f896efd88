#pragma once

#include "Fondation/Signal.hpp"
#include "Plateforme/ResolveurIdentite.hpp"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <xcb/xcb.h>

class QSocketNotifier;

namespace Plateforme {

/// One connection to the X server, shared by the readers of the desktop's state on the main thread.
///
/// Events are read when the connection's socket becomes readable (a Qt socket notifier, created with the first
/// listener) and handed to the listeners. Once the connection has failed (server gone), every query answers
/// nothing and no event comes. Listeners must not drop the last handle on the connection while they handle an
/// event.
class ConnexionX11
{
public:
    /// Connects to `affichage` (":1"), or to `$DISPLAY` when empty; null when there is no server to reach.
    static std::shared_ptr<ConnexionX11> ouvrir(const std::string& affichage = {});
    ~ConnexionX11();
    ConnexionX11(const ConnexionX11&) = delete;
    ConnexionX11& operator=(const ConnexionX11&) = delete;

    xcb_connection_t* xcb() const { return connexion_; }
    xcb_window_t racine() const { return racine_; }
    /// False once the connection has failed.
    bool estValide() const;

    /// The atom of `nom`, asked once and kept; XCB_ATOM_NONE when the server does not answer.
    xcb_atom_t atome(std::string_view nom);

    /// Whether the server has the extension. Always ask before a request of an extension: a request of a
    /// missing one makes the server close the connection.
    bool aExtension(xcb_extension_t* extension) const;

    /// Receives every event read from the server, on the main thread, until the returned connection dies.
    [[nodiscard]] Fondation::Connexion ecouter(std::function<void(const xcb_generic_event_t&)> recepteur);

    /// To call after a round trip made outside an event handler: the reply may have brought events in with it,
    /// which the socket notifier will not see. They are handed to the listeners at the next turn of the loop.
    void recupererEvenements();

    /// The bytes of a window's property of the given type (any type with XCB_ATOM_ANY); absent when missing.
    std::optional<std::string> propriete(xcb_window_t fenetre, xcb_atom_t nom, xcb_atom_t type);

    /// The window named by `_NET_ACTIVE_WINDOW` on the root; XCB_WINDOW_NONE when there is none.
    xcb_window_t fenetreActive();

    /// What a window says of its application: `_GTK_APPLICATION_ID` or `_KDE_NET_WM_DESKTOP_FILE`, and
    /// `WM_CLASS`; absent when the window does not exist (any more).
    std::optional<ResolveurIdentite::Indices> indicesFenetre(xcb_window_t fenetre);

    // ------------------------------------------------------------------------------------------------------
private:
    ConnexionX11(xcb_connection_t* connexion, xcb_window_t racine);
    void lireSocket();
    void distribuer(xcb_generic_event_t* evenement);
    void distribuerEnAttente();
    std::optional<std::string> lire(xcb_window_t fenetre, xcb_atom_t nom, xcb_atom_t type, bool* fenetreAbsente);

    xcb_connection_t* connexion_;
    xcb_window_t racine_;
    std::map<std::string, xcb_atom_t, std::less<>> atomes_;
    Fondation::Signal<const xcb_generic_event_t&> evenement_;
    std::unique_ptr<QSocketNotifier> notificateur_;
    std::deque<xcb_generic_event_t*> enAttente_;
    bool distributionPrevue_ = false;
};

} // namespace Plateforme
