#include "Signaux/Sources/SourcesParDefaut.hpp"

#include "Signaux/Sources/LecteurExtensionGnome.hpp"
#include "Signaux/Sources/LecteurPremierPlanX11.hpp"
#include "Signaux/Sources/LecteurScriptKWin.hpp"
#include "Signaux/Sources/SourceCamera.hpp"
#include "Signaux/Sources/SourceInactivite.hpp"
#include "Signaux/Sources/SourceMicro.hpp"
#include "Signaux/Sources/SourcePremierPlan.hpp"
#include "Signaux/Sources/SourceVerrouillage.hpp"

namespace Signaux {

std::vector<std::shared_ptr<SourceDeSignaux>> sourcesParDefaut(const AccesSysteme& acces,
                                                               Fondation::Planificateur& planificateur)
{
    auto resolveur = acces.resolveur ? acces.resolveur : Plateforme::ResolveurIdentite::duBureau();
    // On a Wayland desktop the X server sees only the X11 windows: the compositor's readers see the others.
    std::vector<std::unique_ptr<LecteurPremierPlan>> compositeur;
    if (acces.sessionWayland) {
        compositeur.push_back(std::make_unique<LecteurScriptKWin>(acces.busSession, planificateur));
        compositeur.push_back(std::make_unique<LecteurExtensionGnome>(acces.busSession));
    }
    return {
        std::make_shared<SourcePremierPlan>(std::make_unique<LecteurPremierPlanX11>(acces.x11), std::move(compositeur),
                                            resolveur),
        std::make_shared<SourceInactivite>(acces.x11, acces.busSession, planificateur, acces.sessionWayland,
                                           acces.affichageWayland),
        std::make_shared<SourceVerrouillage>(acces.busSysteme, acces.busSession, acces.x11, acces.idSession),
        std::make_shared<SourceCamera>(acces.racineProc, acces.racineDev),
        std::make_shared<SourceMicro>(acces.serveurPulse, acces.racineAsound, resolveur, planificateur),
    };
}

std::vector<std::shared_ptr<SourceDeSignaux>> sourcesParDefaut(Fondation::Planificateur& planificateur)
{
    return sourcesParDefaut(AccesSysteme::duBureau(), planificateur);
}

} // namespace Signaux
