/*
 * Turns the state of the global shortcut into text for people. `message` picks the sentence from
 * `etat`, and `texte` supplies the reason that goes after its colon, so a cause is worded in one
 * place only. Neither changes anything, and an empty string means there is nothing to report.
 */
#include "Plateforme/RaccourciGlobal.hpp"

#include "Fondation/Loc.hpp"

namespace Plateforme {

namespace Loc = Fondation::Loc;

std::string RaccourciGlobal::texte(Inscription::Cause cause)
{
    using Cause = Inscription::Cause;
    // Without a default label, a compiler can warn when a new `Cause` has no text here.
    switch (cause) {
    case Cause::aucune:
        return {};
    case Cause::serveurXInjoignable:
        return Loc::texte("aucun serveur X n'est joignable");
    case Cause::clavierSansP:
        return Loc::texte("le clavier n'a pas de touche P");
    case Cause::priseParUneAutreApplication:
        return Loc::texte("une autre application l'utilise déjà");
    case Cause::refusDuServeurX:
        return Loc::texte("le serveur X a refusé de le réserver");
    case Cause::busInjoignable:
        return Loc::texte("le bus de la session n'est pas joignable");
    case Cause::bureauSansRaccourcisGlobaux:
        return Loc::texte("le bureau n'offre pas de raccourcis globaux");
    case Cause::portailNonDemarre:
        return Loc::texte("le portail des raccourcis globaux n'a pas démarré");
    case Cause::portailMuet:
        return Loc::texte("le portail des raccourcis globaux ne répond pas");
    case Cause::portailArrete:
        return Loc::texte("le portail des raccourcis globaux s'est arrêté");
    case Cause::sessionRefusee:
        return Loc::texte("le bureau a refusé d'ouvrir une session de raccourcis");
    case Cause::sessionNonOuverte:
        return Loc::texte("le portail n'a pas ouvert de session");
    case Cause::demandeRefusee:
        return Loc::texte("la demande a été refusée");
    case Cause::nonAccorde:
        return Loc::texte("le bureau ne l'a pas accordé");
    case Cause::sansTouches:
        return Loc::texte("le bureau ne lui a pas donné de touches (à choisir dans ses réglages)");
    case Cause::touchesRetirees:
        return Loc::texte("ses touches lui ont été retirées");
    }
    // Reached only by a value outside the enumerators, which then reads as no reason.
    return {};
}

std::string RaccourciGlobal::Inscription::message() const
{
    switch (etat) {
    case Etat::nonInscrite:
    case Etat::enAttente:
        return {};
    case Etat::inscrite:
        // A working grab is worth a line only when it stands in for the service; `estLimitee` also
        // ensures a cause, so the text after the colon is not empty.
        if (!estLimitee()) return {};
        return Loc::texte("Raccourci %@ seulement devant les fenêtres X11 : %@.", {libelle, texte(cause)});
    case Etat::sansAffichage:
    case Etat::priseAilleurs:
    case Etat::sansTouche:
    case Etat::sansService:
    case Etat::refusee:
        break;
    }
    // A failure always has its cause; one made without is still said to have failed.
    if (cause == Cause::aucune) return Loc::texte("Raccourci %@ indisponible.", {libelle});
    // The label fills the first "%@" and the reason the second: `clavierSansP` gives, in French,
    // "Raccourci Ctrl+Alt+P indisponible : le clavier n'a pas de touche P."
    return Loc::texte("Raccourci %@ indisponible : %@.", {libelle, texte(cause)});
}

} // namespace Plateforme
