#pragma once

#include "Signaux/Sources/support/Processus.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"
#include "commun/DossierTemporaire.hpp"

#include <memory>
#include <string>

struct xcb_connection_t;

namespace Essai {

/// A desktop for a test: a private X server (Xvfb) with a real window manager that reads nothing of the user's.
/// Client windows are managed, listed in `_NET_CLIENT_LIST`, activated and iconified as on a desktop.
class BureauX11DeTest
{
public:
    /// The window managers a test desktop can run.
    enum class Gestionnaire
    {
        /// Openbox, with one workspace and a configuration that binds no key.
        openbox,
        /// Xfce's xfwm4 with its own defaults (four workspaces, the compositor on) and Xfce's system-wide
        /// settings, read from a settings daemon (xfconfd) on a private session bus of its own.
        xfwm4,
    };

    /// Null, with the reason in `erreur`, when the server or the window manager cannot be started. Returns once
    /// the window manager manages the windows mapped from then on.
    /// `ecran`: the screen's size, "LxH".
    static std::unique_ptr<BureauX11DeTest> demarrer(std::string& erreur, const std::string& ecran = "640x480",
                                                     Gestionnaire gestionnaire = Gestionnaire::openbox);
    /// ":N".
    const std::string& affichage() const { return xvfb_->affichage(); }
    /// The address of the desktop's session bus, where its settings daemon answers; empty when it has none.
    std::string bus() const { return bus_ ? bus_->adresse() : std::string(); }

private:
    BureauX11DeTest() = default;
    void lancerOpenbox();
    /// Starts the settings daemon, then xfwm4; false, with the reason in `erreur`, when the daemon cannot start.
    bool lancerXfwm4(std::string& erreur);

    struct FermerConnexion
    {
        void operator()(xcb_connection_t* connexion) const;
    };

    std::unique_ptr<XvfbDeTest> xvfb_;
    DossierTemporaire dossier_;
    std::unique_ptr<BusDeTest> bus_;
    std::unique_ptr<Processus> reglages_;
    std::unique_ptr<Processus> gestionnaire_;
    /// The connection that mapped the probe windows of the start, open as long as the desktop: the server would
    /// give its identifiers to the next client, whose first windows would then have the probes' ones, and a probe
    /// the window manager still lists (it has not handled its destruction yet) would pass for a window it has not
    /// taken yet.
    std::unique_ptr<xcb_connection_t, FermerConnexion> sondes_;
};

} // namespace Essai
