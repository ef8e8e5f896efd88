#include "Plateforme/BureauxVirtuels.hpp"

#include "Plateforme/MessageAuGestionnaireX11.hpp"
#include "Plateforme/X11DeQt.hpp"

#include <QMetaObject>
#include <QWidget>
#include <cstdint>
#include <xcb/xcb.h>

namespace Plateforme {

namespace {

/// The desktop number that means every workspace.
constexpr std::uint32_t tousLesBureaux = 0xFFFFFFFF;

} // namespace

void surTousLesBureaux(QWidget& fenetre)
{
    xcb_connection_t* connexion = connexionDeQt();
    if (connexion == nullptr) return;
    const xcb_atom_t bureau = atomeX11(connexion, "_NET_WM_DESKTOP");
    const xcb_window_t racine = racineX11(connexion);
    if (bureau == XCB_ATOM_NONE || racine == XCB_WINDOW_NONE) return;
    const auto id = static_cast<xcb_window_t>(fenetre.winId());

    xcb_change_property(connexion, XCB_PROP_MODE_REPLACE, id, bureau, XCB_ATOM_CARDINAL, 32, 1, &tousLesBureaux);
    xcb_flush(connexion);
    // Qt maps the window after its show event, in this turn, on this same connection: at the next turn the
    // request reaches the manager after the map, once the window is its own. A window hidden meanwhile is left
    // alone.
    QMetaObject::invokeMethod(
        &fenetre,
        [&fenetre, connexion, racine, id, bureau] {
            if (fenetre.isVisible() && static_cast<xcb_window_t>(fenetre.winId()) == id)
                demanderAuGestionnaire(connexion, racine, id, bureau, {tousLesBureaux, sourceApplication});
        },
        Qt::QueuedConnection);
}

} // namespace Plateforme
