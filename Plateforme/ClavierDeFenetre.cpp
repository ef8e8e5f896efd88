#include "Plateforme/ClavierDeFenetre.hpp"

#include "Plateforme/X11DeQt.hpp"

#include <QCoreApplication>
#include <QWindow>
#include <xcb/xcb.h>

namespace Plateforme {

ClavierDeFenetre::ClavierDeFenetre(QWidget& fenetre) : fenetre_(fenetre), x11_(connexionDeQt() != nullptr)
{
    if (x11_) QCoreApplication::instance()->installNativeEventFilter(this);
}

ClavierDeFenetre::~ClavierDeFenetre()
{
    if (x11_ && QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool ClavierDeFenetre::tenu() const
{
    if (!fenetre_.isVisible()) return false;
    return x11_ ? tenu_ : fenetre_.isActiveWindow();
}

bool ClavierDeFenetre::nativeEventFilter(const QByteArray& type, void* message, qintptr*)
{
    if (type != "xcb_generic_event_t") return false;
    const auto* evenement = static_cast<const xcb_generic_event_t*>(message);
    const auto nature = evenement->response_type & ~0x80;
    if (nature != XCB_FOCUS_IN && nature != XCB_FOCUS_OUT) return false;
    // Both kinds share one layout.
    const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(evenement);
    // Not made yet: no event can be its own. Its handle names the X window on screen (the widget may still name one
    // Qt has replaced).
    const QWindow* poignee = fenetre_.windowHandle();
    if (poignee == nullptr || poignee->handle() == nullptr ||
        focus->event != static_cast<xcb_window_t>(poignee->winId()))
        return false;
    // A keyboard grab (a menu's, the window manager's switcher) lends the keyboard and gives it back; the pointer's
    // detail is only the pointer passing over while the focus is elsewhere; a focus that goes to or comes from a
    // window inside this one stays in it.
    if (focus->mode == XCB_NOTIFY_MODE_GRAB || focus->mode == XCB_NOTIFY_MODE_UNGRAB) return false;
    if (focus->detail == XCB_NOTIFY_DETAIL_POINTER) return false;
    if (nature == XCB_FOCUS_IN)
        tenu_ = true;
    else if (focus->detail != XCB_NOTIFY_DETAIL_INFERIOR)
        tenu_ = false;
    return false;
}

} // namespace Plateforme
