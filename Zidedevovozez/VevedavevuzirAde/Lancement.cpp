/*
 * Runs the start-up steps in order, leaving only the panel's opening to the scheduler, and maps a
 * later launch to an action the caller carries out.
 */
#include "Zidedevovozez/VevedavevuzirAde/Lancement.hpp"

#include "Zidedevovozez/VevedavevuzirAde/Arguments.hpp"

namespace Zidedevovozez {

void Lancement::lancer(Fondation::Planificateur& planificateur, Parties& parties)
{
    const bool essai = Arguments::contientUnEssai(parties.arguments);
    if (!essai) parties.demarrerMisesAJour();
    parties.installerRaccourci();
    if (parties.modeEncoche() || parties.mascotteToujours() || parties.enSeance()) parties.compagnon.montrer();
    if (parties.modeEncoche() && !essai) {
        // The closure copies `enSeance` and refers to the panel itself, so `parties` may be gone
        // by then. Both conditions are read when the delay ends, as a session may have started
        // meanwhile.
        planificateur.apres(delaiPanneau, [enSeance = parties.enSeance, &panneau = parties.panneauSeance] {
            if (!enSeance() && !panneau.visible()) panneau.ouvrir();
        });
    }
}

Lancement::Reouverture Lancement::reouverture(bool modeEncoche, bool panneauSeanceVisible)
{
    if (!modeEncoche) return Reouverture::montrerFenetre;
    return panneauSeanceVisible ? Reouverture::rien : Reouverture::ouvrirPanneauSeance;
}

} // namespace Zidedevovozez
