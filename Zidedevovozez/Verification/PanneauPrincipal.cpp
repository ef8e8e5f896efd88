// The main panel the capture modes show: the application's own, on its shared coordinator and settings.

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
