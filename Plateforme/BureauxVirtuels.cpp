#include "Plateforme/BureauxVirtuels.hpp"

#include "Plateforme/MessageAuGestionnaireX11.hpp"

#include <QGuiApplication>
#include <QMetaObject>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <xcb/xcb.h>

namespace Plateforme {

namespace {

/// The desktop number that means every workspace.
constexpr std::uint32_t tousLesBureaux = 0xFFFFFFFF;
/// Who asks, in a request to the window manager: an ordinary application.
constexpr std::uint32_t sourceApplication = 1;

xcb_atom_t atome(xcb_connection_t* connexion, std::string_view nom)
{
    auto* reponse = xcb_intern_atom_reply(
        connexion, xcb_intern_atom(connexion, 0, static_cast<std::uint16_t>(nom.size()), nom.data()), nullptr);
    const xcb_atom_t atome = reponse != nullptr ? reponse->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reponse);
    return atome;
}

} // namespace

void surTousLesBureaux(QWidget& fenetre)
{
    // The offscreen platform may answer for X11 too, without a connection.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connexion = x11 != nullptr ? x11->connection() : nullptr;
    if (connexion == nullptr) return;
    const xcb_atom_t bureau = atome(connexion, "_NET_WM_DESKTOP");
    if (bureau == XCB_ATOM_NONE) return;
    const auto id = static_cast<xcb_window_t>(fenetre.winId());
    auto* geometrie = xcb_get_geometry_reply(connexion, xcb_get_geometry(connexion, id), nullptr);
    if (geometrie == nullptr) return;
    const xcb_window_t racine = geometrie->root;
    std::free(geometrie);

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
