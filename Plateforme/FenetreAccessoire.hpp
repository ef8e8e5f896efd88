#pragma once

class QWidget;

namespace Plateforme {

/// Makes the top-level window `fenetre`, which the window manager manages, an accessory of the desktop rather than
/// an application's window: no entry in the taskbar nor in the pager or the window switcher, on every workspace,
/// and never given the focus by the manager, even when clicked. Nothing away from X11. To call each time the
/// window is about to be shown (from its show event), before Qt maps it: the manager reads these when it takes
/// the window in.
///
/// Qt merges its own states (above the other windows) with these when it maps the window; it writes the window's
/// protocols once, when it makes the window, so that leaving out WM_TAKE_FOCUS there holds.
void faireAccessoire(QWidget& fenetre);

} // namespace Plateforme
