#pragma once

#include "Signaux/Sources/support/Processus.hpp"
#include "commun/DossierTemporaire.hpp"

#include <memory>
#include <string>

namespace Essai {

/// A real window manager (Openbox) on a test X server, with a configuration of its own that binds no key and
/// reads nothing of the user's: client windows are managed, listed in `_NET_CLIENT_LIST`, activated and
/// iconified as on a desktop.
class GestionnaireFenetresDeTest
{
public:
    /// Null, with the reason in `erreur`, when no window manager can be started on `affichage`. Returns once the
    /// manager manages the windows mapped from then on.
    static std::unique_ptr<GestionnaireFenetresDeTest> demarrer(const std::string& affichage, std::string& erreur);

private:
    GestionnaireFenetresDeTest() = default;
    DossierTemporaire dossier_;
    std::unique_ptr<Processus> processus_;
};

} // namespace Essai
