#include "Signaux/Sources/SourcesParDefaut.hpp"

#include "Signaux/Sources/SourceCamera.hpp"
#include "Signaux/Sources/SourceInactivite.hpp"
#include "Signaux/Sources/SourceMicro.hpp"
#include "Signaux/Sources/SourcePremierPlan.hpp"
#include "Signaux/Sources/SourceVerrouillage.hpp"

namespace Signaux {

std::vector<std::shared_ptr<SourceDeSignaux>> sourcesParDefaut(const AccesSysteme& acces)
{
    auto resolveur = acces.resolveur ? acces.resolveur : Plateforme::ResolveurIdentite::duBureau();
    return {
        std::make_shared<SourcePremierPlan>(acces.x11, resolveur),
        std::make_shared<SourceInactivite>(acces.x11, acces.busSession, acces.sessionWayland),
        std::make_shared<SourceVerrouillage>(acces.busSysteme, acces.busSession, acces.x11, acces.idSession),
        std::make_shared<SourceCamera>(acces.racineProc, acces.racineDev),
        std::make_shared<SourceMicro>(acces.serveurPulse, acces.racineAsound, resolveur),
    };
}

std::vector<std::shared_ptr<SourceDeSignaux>> sourcesParDefaut()
{
    return sourcesParDefaut(AccesSysteme::duBureau());
}

} // namespace Signaux
