#include "Plateforme/Composition.hpp"

#include <QGuiApplication>
#include <QPainterPath>
#include <QRegion>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <string>
#include <xcb/xcb.h>

namespace Plateforme {

bool compositionActive()
{
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr) return true;
    xcb_connection_t* connexion = x11->connection();
    // The compositing manager of screen 0 owns this selection (the application uses the default screen).
    const std::string nom = "_NET_WM_CM_S0";
    auto* atome = xcb_intern_atom_reply(
        connexion, xcb_intern_atom(connexion, 0, static_cast<std::uint16_t>(nom.size()), nom.c_str()), nullptr);
    if (atome == nullptr) return true;
    auto* proprietaire =
        xcb_get_selection_owner_reply(connexion, xcb_get_selection_owner(connexion, atome->atom), nullptr);
    const bool active = proprietaire == nullptr || proprietaire->owner != XCB_WINDOW_NONE;
    std::free(atome);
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
