/*
 * Checks the sentences about the desktop as plain functions, with no widget.
 * TextesBureau::carnet() turns the state of the shortcut and the kind of session into a phrase,
 * which names the keys, and a note, which is empty when there is nothing to explain. The reason
 * given for a failure must be the same in the note and in Inscription::message(), the line meant
 * for standard error. Texts are compared word for word, so rewording one means changing it here
 * too.
 */
#include "Zidedevovozez/Panneau/TextesBureau.hpp"

#include <gtest/gtest.h>

using namespace Zidedevovozez;
using Inscription = Plateforme::RaccourciGlobal::Inscription;
using Etat = Inscription::Etat;
using Voie = Inscription::Voie;
using Cause = Inscription::Cause;

namespace {

// Compared in full once; the table below checks only the opening, where the keys are the one part
// that varies.
const std::string phraseCtrlAltP = "Ctrl+Alt+P de n'importe où pendant une séance : tu notes une pensée, Entrée, et "
                                   "tu retournes à ton travail. Tu la retrouves à la fin.";
// Closes the note when the shortcut could not be taken at all. When it works in part, the same
// advice comes after "Pour l'avoir partout," and starts with a small letter, so those notes are
// spelled out whole.
const std::string associer =
    "Associe la commande « zidedevovozez --carnet » à un raccourci dans les réglages du clavier.";

TEST(TextesBureau, LeCarnetDitParOuPasseLeRaccourciEtQuoiFaireQuandIlNePasseNullePart)
{
    struct Cas
    {
        const char* nom;
        Inscription inscription;
        bool wayland;
        // Ends with "de" so that the whole name of the keys is checked and not just the start of a
        // longer one.
        std::string debutPhrase;
        std::string note;
    };
    // The first two X11 rows and the two XWayland rows share a route and differ by the flag: on an
    // X11 session it covers every window, on Wayland only X11 windows pass their keys to the X
    // server, hence a note. A registration without keys of its own falls back to Ctrl+Alt+P in the
    // phrase.
    const Cas cas[] = {
        {"pas encore demandé", {}, false, "Ctrl+Alt+P de", ""},
        {"session X11, pris sur le serveur X",
         {Etat::inscrite, {}, Voie::x11, "Ctrl+Alt+P"},
         false,
         "Ctrl+Alt+P de",
         ""},
        {"Wayland, pris sur XWayland faute de portail",
         {Etat::inscrite, Cause::bureauSansRaccourcisGlobaux, Voie::x11, "Ctrl+Alt+P"},
         true,
         "Ctrl+Alt+P de",
         "Raccourci Ctrl+Alt+P seulement devant les fenêtres X11 : le bureau n'offre pas de raccourcis globaux. Pour "
         "l'avoir partout, associe la commande « zidedevovozez --carnet » à un raccourci dans les réglages du "
         "clavier."},
        {"Wayland, pris sur XWayland sans raison connue",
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
        {"pris ailleurs",
         {Etat::priseAilleurs, Cause::priseParUneAutreApplication, Voie::aucune, {}},
         false,
         "Ctrl+Alt+P de",
         "Raccourci Ctrl+Alt+P indisponible : une autre application l'utilise déjà. " + associer},
        {"sans affichage",
         {Etat::sansAffichage, Cause::serveurXInjoignable, Voie::aucune, {}},
         true,
         "Ctrl+Alt+P de",
         "Raccourci Ctrl+Alt+P indisponible : aucun serveur X n'est joignable. " + associer},
        {"refusé par le bureau",
         {Etat::refusee, Cause::nonAccorde, Voie::aucune, {}},
         true,
         "Ctrl+Alt+P de",
         "Raccourci Ctrl+Alt+P indisponible : le bureau ne l'a pas accordé. " + associer},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const auto texte = TextesBureau::carnet(c.inscription, c.wayland);
        // With a start position of 0, rfind can only match at the very beginning, so this reads as
        // "starts with" and does not search the rest of the sentence.
        EXPECT_EQ(texte.phrase.rfind(c.debutPhrase, 0), 0u) << texte.phrase;
        EXPECT_EQ(texte.note, c.note);
    }
    EXPECT_EQ(TextesBureau::carnet({}, false).phrase, phraseCtrlAltP);
}

TEST(TextesBureau, ChaqueCauseSeDitPareilSurLaSortieDErreurEtDansLesReglages)
{
    // Each cause is paired with the state it leads to when the shortcut is not taken. The reasons
    // have no capital and no full stop because they are set after a colon, and the sentence around
    // them adds the stop.
    const struct
    {
        Cause cause;
        Etat echec;
        const char* raison;
    } causes[] = {
        {Cause::serveurXInjoignable, Etat::sansAffichage, "aucun serveur X n'est joignable"},
        {Cause::clavierSansP, Etat::sansTouche, "le clavier n'a pas de touche P"},
        {Cause::priseParUneAutreApplication, Etat::priseAilleurs, "une autre application l'utilise déjà"},
        {Cause::refusDuServeurX, Etat::priseAilleurs, "le serveur X a refusé de le réserver"},
        {Cause::busInjoignable, Etat::sansService, "le bus de la session n'est pas joignable"},
        {Cause::bureauSansRaccourcisGlobaux, Etat::sansService, "le bureau n'offre pas de raccourcis globaux"},
        {Cause::portailNonDemarre, Etat::sansService, "le portail des raccourcis globaux n'a pas démarré"},
        {Cause::portailMuet, Etat::sansService, "le portail des raccourcis globaux ne répond pas"},
        {Cause::portailArrete, Etat::sansService, "le portail des raccourcis globaux s'est arrêté"},
        {Cause::sessionRefusee, Etat::refusee, "le bureau a refusé d'ouvrir une session de raccourcis"},
        {Cause::sessionNonOuverte, Etat::sansService, "le portail n'a pas ouvert de session"},
        {Cause::demandeRefusee, Etat::refusee, "la demande a été refusée"},
        {Cause::nonAccorde, Etat::refusee, "le bureau ne l'a pas accordé"},
        {Cause::sansTouches, Etat::refusee, "le bureau ne lui a pas donné de touches (à choisir dans ses réglages)"},
        {Cause::touchesRetirees, Etat::refusee, "ses touches lui ont été retirées"},
    };
    for (const auto& c : causes) {
        SCOPED_TRACE(c.raison);
        EXPECT_EQ(Plateforme::RaccourciGlobal::texte(c.cause), c.raison);
        // Not taken: standard error says why, and the settings say the same line before what to do instead.
        const Inscription echec{c.echec, c.cause, Voie::aucune, {}};
        const std::string ligne = std::string("Raccourci Ctrl+Alt+P indisponible : ") + c.raison + ".";
        EXPECT_EQ(echec.message(), ligne);
        for (const bool wayland : {false, true})
            EXPECT_EQ(TextesBureau::carnet(echec, wayland).note, ligne + " " + associer);
        // Taken on the X server of a Wayland desktop in its stead, for that reason: the same in both places too.
        const Inscription repli{Etat::inscrite, c.cause, Voie::x11, "Ctrl+Alt+P"};
        const std::string limite =
            std::string("Raccourci Ctrl+Alt+P seulement devant les fenêtres X11 : ") + c.raison + ".";
        EXPECT_EQ(repli.message(), limite);
        // Asked with the Wayland flag set, as this fallback belongs to a Wayland desktop.
        EXPECT_EQ(TextesBureau::carnet(repli, true).note,
                  limite + " Pour l'avoir partout, associe la commande « zidedevovozez --carnet » à un raccourci "
                           "dans les réglages du clavier.");
    }
    // Ours everywhere, or not answered yet: nothing on standard error, no cause in the settings.
    for (const Inscription& calme : {Inscription{}, Inscription{Etat::enAttente, {}, Voie::aucune, {}},
                                     Inscription{Etat::inscrite, {}, Voie::x11, "Ctrl+Alt+P"},
                                     Inscription{Etat::inscrite, {}, Voie::portail, "Meta+N"}}) {
        EXPECT_EQ(calme.message(), "");
        // The search is case-sensitive on purpose: the portal's note speaks of "ce raccourci" with
        // a small letter and is allowed, while the lines that give a cause begin with "Raccourci".
        EXPECT_EQ(TextesBureau::carnet(calme, false).note.find("Raccourci"), std::string::npos);
    }
}

TEST(TextesBureau, LExtensionDeGnomeNEstSignaleeQueSurGnomeWaylandQuandElleNeRepondPas)
{
    const std::string note = "Sur GNOME, les fenêtres Wayland ne se voient qu'avec l'extension de Zidedevovozez. "
                             "Active-la avec « gnome-extensions enable fenetre-active@zidedevovozez » ; si elle vient "
                             "d'être installée, reconnecte-toi d'abord.";
    // The first argument says whether this is GNOME on Wayland, the second whether the extension
    // answers. The second has three states: only a definite "no" gives the note, as having no
    // answer yet would otherwise raise a false alarm at startup.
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
    // The same rule as for GNOME, applied to Plasma on Wayland: the note needs both the right
    // desktop and a definite refusal. It asks nothing of the user, since the text says that the
    // request is repeated.
    EXPECT_EQ(TextesBureau::noteScriptKWin(true, false), note);
    EXPECT_EQ(TextesBureau::noteScriptKWin(true, true), "");
    EXPECT_EQ(TextesBureau::noteScriptKWin(true, std::nullopt), "") << "pas encore de réponse";
    EXPECT_EQ(TextesBureau::noteScriptKWin(false, false), "") << "ailleurs que sur Plasma Wayland";
}

} // namespace
