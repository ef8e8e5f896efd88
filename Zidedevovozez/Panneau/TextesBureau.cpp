#include "Zidedevovozez/Panneau/TextesBureau.hpp"

#include "Fondation/Loc.hpp"
#include "Plateforme/ExtensionGnome.hpp"
#include "Zidedevovozez/Panneau/Mots.hpp"

namespace Zidedevovozez::TextesBureau {

namespace {

using Inscription = Plateforme::RaccourciGlobal::Inscription;

/// The command a user binds to a key of the desktop's own.
constexpr const char* commandeCarnet = "zidedevovozez --carnet";

} // namespace

TexteCarnet carnet(const Inscription& inscription, bool sessionWayland)
{
    TexteCarnet texte;
    const std::string touches =
        inscription.estInscrite() && !inscription.touches.empty() ? inscription.touches : std::string(raccourciCarnet);
    texte.phrase = Fondation::Loc::texte("%@ de n'importe où pendant une séance : tu notes une pensée, Entrée, et tu "
                                         "retournes à ton travail. Tu la retrouves à la fin.",
                                         {touches});
    // Where the key does not work everywhere, the note begins with the line standard error prints: one cause, said
    // the same in both places.
    const std::string cause = inscription.message();
    switch (inscription.etat) {
    case Inscription::Etat::nonInscrite:
    case Inscription::Etat::enAttente:
        break;
    case Inscription::Etat::inscrite:
        if (inscription.voie == Inscription::Voie::portail)
            texte.note = Fondation::Loc::texte("Le bureau transmet ce raccourci : tu peux le changer dans ses réglages "
                                               "de raccourcis.");
        else if (!cause.empty())
            texte.note = Fondation::Loc::texte("%@ Pour l'avoir partout, associe la commande « %@ » à un raccourci "
                                               "dans les réglages du clavier.",
                                               {cause, commandeCarnet});
        else if (sessionWayland)
            texte.note = Fondation::Loc::texte("Sur ce bureau Wayland, il ne marche que devant une fenêtre X11. Pour "
                                               "l'avoir partout, associe la commande « %@ » à un raccourci dans les "
                                               "réglages du clavier.",
                                               {commandeCarnet});
        break;
    case Inscription::Etat::sansAffichage:
    case Inscription::Etat::priseAilleurs:
    case Inscription::Etat::sansTouche:
    case Inscription::Etat::sansService:
    case Inscription::Etat::refusee:
        texte.note = Fondation::Loc::texte("%@ Associe la commande « %@ » à un raccourci dans les réglages du clavier.",
                                           {cause, commandeCarnet});
        break;
    }
    return texte;
}

std::string noteExtensionGnome(bool gnomeWayland, std::optional<bool> repond)
{
    if (!gnomeWayland || !repond || *repond) return {};
    return Fondation::Loc::texte("Sur GNOME, les fenêtres Wayland ne se voient qu'avec l'extension de Zidedevovozez. "
                                 "Active-la avec « %@ » ; si elle vient d'être installée, reconnecte-toi d'abord.",
                                 {Plateforme::ExtensionGnome::commandeActivation});
}

std::string noteScriptKWin(bool plasmaWayland, std::optional<bool> accepte)
{
    if (!plasmaWayland || !accepte || *accepte) return {};
    return Fondation::Loc::texte(
        "KWin n'a pas pris le petit script par lequel Zidedevovozez voit les fenêtres Wayland : "
        "tant qu'il ne le prend pas, elles ne comptent pas comme distraction. Zidedevovozez le "
        "lui redemande de lui-même.");
}

} // namespace Zidedevovozez::TextesBureau
