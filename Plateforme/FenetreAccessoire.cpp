#include "Plateforme/FenetreAccessoire.hpp"

#include "Plateforme/BureauxVirtuels.hpp"
#include "Plateforme/X11DeQt.hpp"

#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>
#include <xcb/xcb.h>

namespace Plateforme {

namespace {

/// The atoms of a window's property of atoms; empty when it has none.
std::vector<xcb_atom_t> lireAtomes(xcb_connection_t* connexion, xcb_window_t fenetre, xcb_atom_t propriete)
{
    auto* reponse = xcb_get_property_reply(
        connexion, xcb_get_property(connexion, 0, fenetre, propriete, XCB_ATOM_ATOM, 0, 64), nullptr);
    std::vector<xcb_atom_t> atomes;
    if (reponse != nullptr && reponse->type == XCB_ATOM_ATOM && reponse->format == 32) {
        const auto* debut = static_cast<const xcb_atom_t*>(xcb_get_property_value(reponse));
        atomes.assign(debut, debut + xcb_get_property_value_length(reponse) / 4);
    }
    std::free(reponse);
    return atomes;
}

void ecrireAtomes(xcb_connection_t* connexion, xcb_window_t fenetre, xcb_atom_t propriete,
                  const std::vector<xcb_atom_t>& atomes)
{
    xcb_change_property(connexion, XCB_PROP_MODE_REPLACE, fenetre, propriete, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(atomes.size()), atomes.data());
}

} // namespace

void faireAccessoire(QWidget& fenetre)
{
    surTousLesBureaux(fenetre);
    xcb_connection_t* connexion = connexionDeQt();
    if (connexion == nullptr) return;
    const auto id = static_cast<xcb_window_t>(fenetre.winId());

    ecrireAtomes(connexion, id, atomeX11(connexion, "_NET_WM_WINDOW_TYPE"),
                 {atomeX11(connexion, "_NET_WM_WINDOW_TYPE_DOCK")});

    const xcb_atom_t etat = atomeX11(connexion, "_NET_WM_STATE");
    std::vector<xcb_atom_t> etats = lireAtomes(connexion, id, etat);
    for (const char* nom : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE_STICKY"}) {
        const xcb_atom_t atome = atomeX11(connexion, nom);
        if (atome != XCB_ATOM_NONE && std::find(etats.begin(), etats.end(), atome) == etats.end())
            etats.push_back(atome);
    }
    ecrireAtomes(connexion, id, etat, etats);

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
