#include "Plateforme/ActivationX11.hpp"

#include "Plateforme/MessageAuGestionnaireX11.hpp"
#include "Plateforme/X11DeQt.hpp"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <xcb/xcb.h>

namespace Plateforme {

namespace {

/// Who asks, in a request to the window manager: a pager, a taskbar, the desktop's tray; the user, for the manager.
constexpr std::uint32_t sourceBureau = 2;
/// The time of the request: none, which the managers read as now.
constexpr std::uint32_t maintenant = XCB_CURRENT_TIME;

} // namespace

void activerPourLUtilisateur(QWidget& fenetre)
{
    xcb_connection_t* connexion = connexionDeQt();
    if (connexion == nullptr) return;
    QMetaObject::invokeMethod(
        &fenetre,
        [garde = QPointer<QWidget>(&fenetre), connexion] {
            if (!garde || !garde->isVisible() || garde->windowHandle() == nullptr) return;
            demanderAuGestionnaire(
                connexion, racineX11(connexion), static_cast<xcb_window_t>(garde->windowHandle()->winId()),
                atomeX11(connexion, "_NET_ACTIVE_WINDOW"), {sourceBureau, maintenant, XCB_WINDOW_NONE});
        },
        Qt::QueuedConnection);
}

} // namespace Plateforme
