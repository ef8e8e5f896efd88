#include "Plateforme/Composition.hpp"

#include "Plateforme/X11DeQt.hpp"

#include <QPainterPath>
#include <QRegion>
#include <QWidget>
#include <cstdlib>
#include <xcb/xcb.h>

namespace Plateforme {

bool compositionActive()
{
    xcb_connection_t* connexion = connexionDeQt();
    if (connexion == nullptr) return true;
    // The compositing manager of screen 0 owns this selection (the application uses the default screen).
    const xcb_atom_t selection = atomeX11(connexion, "_NET_WM_CM_S0");
    if (selection == XCB_ATOM_NONE) return true;
    auto* proprietaire =
        xcb_get_selection_owner_reply(connexion, xcb_get_selection_owner(connexion, selection), nullptr);
    const bool active = proprietaire == nullptr || proprietaire->owner != XCB_WINDOW_NONE;
    std::free(proprietaire);
    return active;
}

void decouper(QWidget& fenetre, const QPainterPath& forme)
{
    if (compositionActive()) {
        if (!fenetre.mask().isEmpty()) fenetre.clearMask();
        return;
    }
    const QRegion region(forme.toFillPolygon().toPolygon(), Qt::WindingFill);
    if (fenetre.mask() != region) fenetre.setMask(region);
}

} // namespace Plateforme
