#pragma once

#include "Plateforme/ConnexionX11.hpp"
#include "Plateforme/FenetresApplications.hpp"

#include <memory>

namespace Plateforme {

/// The applications' windows as an X window manager lists them in `_NET_CLIENT_LIST`, each window's
/// application named by the one identity resolver. Iconifying asks the window manager as the inter-client
/// conventions say: a `WM_CHANGE_STATE` message for the iconic state, sent to the root.
///
/// Without an X server there are no windows. On a Wayland session, only the XWayland applications are seen.
class FenetresX11 final : public FenetresApplications
{
public:
    /// `x11`: null when there is no X server. `resolveur`: the one the frontmost-application source uses.
    FenetresX11(std::shared_ptr<ConnexionX11> x11, std::shared_ptr<ResolveurIdentite> resolveur);

    std::vector<ResolveurIdentite::Identite> applicationsOuvertes() override;
    std::size_t iconifier(const std::string& identifiant) override;

    // ------------------------------------------------------------------------------------------------------
private:
    struct Fenetre
    {
        xcb_window_t id;
        ResolveurIdentite::Identite identite;
        /// Docks, desktops and windows kept out of the taskbar are not windows of their own.
        bool deLApplication;
    };

    /// Every client window the window manager lists, with its application.
    std::vector<Fenetre> fenetres();
    std::vector<xcb_atom_t> atomes(xcb_window_t fenetre, std::string_view propriete);

    std::shared_ptr<ConnexionX11> x11_;
    std::shared_ptr<ResolveurIdentite> resolveur_;
};

} // namespace Plateforme
