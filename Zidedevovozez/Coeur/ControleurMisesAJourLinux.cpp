/*
 * Answers an update check synchronously, emitting one text built from the version given at
 * construction.
 */
#include "Zidedevovozez/Coeur/ControleurMisesAJourLinux.hpp"

#include "Fondation/Loc.hpp"

namespace Zidedevovozez {

ControleurMisesAJourLinux::ControleurMisesAJourLinux(std::string version) : version_(std::move(version))
{}

void ControleurMisesAJourLinux::rechercher()
{
    Reponse r;
    // An unknown version leaves the bare name; "0.1.0" gives "Zidedevovozez 0.1.0".
    r.titre = version_.empty() ? std::string("Zidedevovozez") : Fondation::Loc::texte("Zidedevovozez %@", {version_});
    r.detail =
        Fondation::Loc::texte("Les mises à jour de Zidedevovozez arrivent par le gestionnaire de paquets du système.");
    reponse.emettre(r);
}

} // namespace Zidedevovozez
