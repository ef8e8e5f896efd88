// The main panel the capture modes show, apart from the rest of the modes: built only when the application has
// its main panel.

#include "RozuriruveUI/Hint.hpp"
#include "Zidedevovozez/Coeur/Orchestre.hpp"
#include "Zidedevovozez/Coeur/Preferences.hpp"
#include "Zidedevovozez/Panneau/MenuBarre.hpp"
#include "Zidedevovozez/Panneau/ServicesPanneau.hpp"
#include "Zidedevovozez/Verification/Verification.hpp"

namespace Zidedevovozez::Verification {

FabriquePanneau fabriquePanneauPrincipal()
{
    return [] {
        auto& planificateur = RozuriruveUI::planificateurDuKit();
        return std::make_unique<MenuBarre>(Orchestre::partage(planificateur), Preferences::partage(planificateur),
                                           ServicesPanneau::application(), 460, 26, OngletRizaz::seance);
    };
}

} // namespace Zidedevovozez::Verification
