#include "Zidedevovozez/Panneau/TextesBureau.hpp"

#include <gtest/gtest.h>

using namespace Zidedevovozez;
using Inscription = Plateforme::RaccourciGlobal::Inscription;
using Etat = Inscription::Etat;
using Voie = Inscription::Voie;

namespace {

const std::string phraseCtrlAltP = "Ctrl+Alt+P de n'importe où pendant une séance : tu notes une pensée, Entrée, et "
                                   "tu retournes à ton travail. Tu la retrouves à la fin.";
const std::string noteCommande = "Ce bureau ne l'a pas accordé. Associe la commande « zidedevovozez --carnet » à un "
                                 "raccourci dans les réglages du clavier.";

TEST(TextesBureau, LeCarnetDitParOuPasseLeRaccourciEtQuoiFaireQuandIlNePasseNullePart)
{
    struct Cas
    {
        const char* nom;
        Inscription inscription;
        bool wayland;
        std::string debutPhrase;
        std::string note;
    };
    const Cas cas[] = {
        {"pas encore demandé", {}, false, "Ctrl+Alt+P de", ""},
        {"session X11, pris sur le serveur X",
         {Etat::inscrite, {}, Voie::x11, "Ctrl+Alt+P"},
         false,
         "Ctrl+Alt+P de",
         ""},
        {"Wayland, pris sur XWayland seulement",
         {Etat::inscrite, {}, Voie::x11, "Ctrl+Alt+P"},
         true,
         "Ctrl+Alt+P de",
         "Sur ce bureau Wayland, il ne marche que devant une fenêtre X11. Pour l'avoir partout, associe la commande « "
         "zidedevovozez --carnet » à un raccourci dans les réglages du clavier."},
        {"le portail, avec les touches que le bureau montre",
         {Etat::inscrite, {}, Voie::portail, "Meta+N"},
         true,
         "Meta+N de",
         "Le bureau transmet ce raccourci : tu peux le changer dans ses réglages de raccourcis."},
        {"le bureau n'a pas encore répondu", {Etat::enAttente, {}, Voie::aucune, {}}, true, "Ctrl+Alt+P de", ""},
        {"pris ailleurs", {Etat::priseAilleurs, "…", Voie::aucune, {}}, false, "Ctrl+Alt+P de", noteCommande},
        {"sans affichage", {Etat::sansAffichage, "…", Voie::aucune, {}}, true, "Ctrl+Alt+P de", noteCommande},
        {"refusé par le bureau", {Etat::refusee, "…", Voie::aucune, {}}, true, "Ctrl+Alt+P de", noteCommande},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const auto texte = TextesBureau::carnet(c.inscription, c.wayland);
        EXPECT_EQ(texte.phrase.rfind(c.debutPhrase, 0), 0u) << texte.phrase;
        EXPECT_EQ(texte.note, c.note);
    }
    EXPECT_EQ(TextesBureau::carnet({}, false).phrase, phraseCtrlAltP);
}

TEST(TextesBureau, LExtensionDeGnomeNEstSignaleeQueSurGnomeWaylandQuandElleNeRepondPas)
{
    const std::string note = "Sur GNOME, les fenêtres Wayland ne se voient qu'avec l'extension de Zidedevovozez. "
                             "Active-la avec « gnome-extensions enable fenetre-active@zidedevovozez » ; si elle vient "
                             "d'être installée, reconnecte-toi d'abord.";
    EXPECT_EQ(TextesBureau::noteExtensionGnome(true, false), note);
    EXPECT_EQ(TextesBureau::noteExtensionGnome(true, true), "");
    EXPECT_EQ(TextesBureau::noteExtensionGnome(true, std::nullopt), "") << "pas encore de réponse";
    EXPECT_EQ(TextesBureau::noteExtensionGnome(false, false), "") << "ailleurs que sur GNOME Wayland";
}

TEST(TextesBureau, LeScriptDeKWinNEstSignaleQueSurPlasmaWaylandQuandIlNEstPasPris)
{
    const std::string note =
        "KWin n'a pas pris le petit script par lequel Zidedevovozez voit les fenêtres Wayland : "
        "tant qu'il ne le prend pas, elles ne comptent pas comme distraction. Zidedevovozez le lui "
        "redemande de lui-même.";
    EXPECT_EQ(TextesBureau::noteScriptKWin(true, false), note);
    EXPECT_EQ(TextesBureau::noteScriptKWin(true, true), "");
    EXPECT_EQ(TextesBureau::noteScriptKWin(true, std::nullopt), "") << "pas encore de réponse";
    EXPECT_EQ(TextesBureau::noteScriptKWin(false, false), "") << "ailleurs que sur Plasma Wayland";
}

} // namespace
