#pragma once

#include "Signaux/Sources/support/Processus.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"
#include "commun/DossierTemporaire.hpp"

#include <memory>
#include <string>

namespace Essai {

/// A desktop for a test: a private X server (Xvfb) with a real window manager (Openbox) whose configuration
/// binds no key and reads nothing of the user's. Client windows are managed, listed in `_NET_CLIENT_LIST`,
/// activated and iconified as on a desktop.
class BureauX11DeTest
{
public:
    /// Null, with the reason in `erreur`, when the server or the window manager cannot be started. Returns once
    /// the window manager manages the windows mapped from then on.
    /// `ecran`: the screen's size, "LxH".
    static std::unique_ptr<BureauX11DeTest> demarrer(std::string& erreur, const std::string& ecran = "640x480");
    /// ":N".
    const std::string& affichage() const { return xvfb_->affichage(); }

private:
    BureauX11DeTest() = default;
    std::unique_ptr<XvfbDeTest> xvfb_;
    DossierTemporaire dossier_;
    std::unique_ptr<Processus> gestionnaire_;
};

} // namespace Essai
