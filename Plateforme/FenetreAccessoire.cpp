#include "Plateforme/FenetreAccessoire.hpp"

#include "Plateforme/BureauxVirtuels.hpp"
#include "Plateforme/EtatsDeFenetre.hpp"
#include "Plateforme/X11DeQt.hpp"

#include <QWidget>
#include <algorithm>
#include <vector>
#include <xcb/xcb.h>

namespace Plateforme {

void faireAccessoire(QWidget& fenetre)
{
    surTousLesBureaux(fenetre);
    poserEtats(fenetre, {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE_STICKY"});
    xcb_connection_t* connexion = connexionDeQt();
    if (connexion == nullptr) return;
    const auto id = static_cast<xcb_window_t>(fenetre.winId());

    ecrireAtomes(connexion, id, atomeX11(connexion, "_NET_WM_WINDOW_TYPE"),
                 {atomeX11(connexion, "_NET_WM_WINDOW_TYPE_DOCK")});

    // Qt offers to take the focus when the manager asks (WM_TAKE_FOCUS) even for a window that accepts none: a
    // manager then counts it among the windows the user switches to (KWin's switcher lists it) and hands it the
    // focus on a click.
    const xcb_atom_t protocoles = atomeX11(connexion, "WM_PROTOCOLS");
    const xcb_atom_t prendreFocus = atomeX11(connexion, "WM_TAKE_FOCUS");
    std::vector<xcb_atom_t> liste = lireAtomes(connexion, id, protocoles);
    liste.erase(std::remove(liste.begin(), liste.end(), prendreFocus), liste.end());
    ecrireAtomes(connexion, id, protocoles, liste);
    xcb_flush(connexion);
}

} // namespace Plateforme
