// The coordinator's real parts, apart from the rest of the core: the desktop's signal sources need Qt, which the
// core and its tests do without.

#include "Fondation/Chemins.hpp"
#include "Fondation/HorlogeSysteme.hpp"
#include "Signaux/Sources/SourcesParDefaut.hpp"
#include "Zidedevovozez/Coeur/DossierRaccourcis.hpp"
#include "Zidedevovozez/Coeur/Orchestre.hpp"
#include "Zidedevovozez/Coeur/Raccourcis.hpp"
#include "Zidedevovozez/Coeur/Verification.hpp"

namespace Zidedevovozez {

Orchestre::Parties Orchestre::partiesReelles(Fondation::Planificateur& planificateur)
{
    Parties parties;
    parties.dossierJournal = dossierEssai.value_or(Fondation::dossierDonnees());
    auto systeme = std::make_shared<Fondation::HorlogeSysteme>();
    parties.horloge = horlogeEssai ? std::shared_ptr<Fondation::Horloge>(horlogeEssai) : systeme;
    parties.horlogeSysteme = systeme;
    parties.sources = Signaux::sourcesParDefaut(planificateur);
    return parties;
}

Orchestre& Orchestre::partage(Fondation::Planificateur& planificateur, std::shared_ptr<Compagnon> compagnon,
                              std::shared_ptr<Respiration> respiration)
{
    // Never destroyed: it lives as long as the process, and nothing it owns has to be undone at exit (the running
    // session is on disk), while its destruction could run after the scheduler's.
    static Orchestre* const instance = [&] {
        Parties parties = partiesReelles(planificateur);
        parties.compagnon = std::move(compagnon);
        parties.respiration = std::move(respiration);
        // The shipped do-not-disturb shortcuts are put in place before a run (never over the user's own), so that
        // "Couper les notifications" works from the first session, before "Ouvrir Raccourcis" was ever pressed.
        parties.lancerRaccourci = [raccourcis = std::make_shared<Raccourcis>(planificateur)](std::string_view nom) {
            poserRaccourcisLivres();
            raccourcis->lancer(nom);
        };
        return new Orchestre(Preferences::partage(planificateur), planificateur, std::move(parties));
    }();
    return *instance;
}

} // namespace Zidedevovozez
