#pragma once

class QWidget;

namespace Plateforme {

/// Makes the top-level window `fenetre`, which the window manager manages, an accessory of the desktop rather than
/// an application's window: a dock window, which the managers keep in the layer of the desktop's bars, above the
/// ordinary windows and under the menus, the notifications and the bars' own popups (where a window kept above
/// the others would cover KDE Plasma's applet popups); no entry in the taskbar nor in the pager or the window
/// switcher; on every workspace; never given the focus, even when clicked. Nothing away from X11. To call each
/// time the window is about to be shown (from its show event), before Qt maps it: the manager reads these when it
/// takes the window in.
///
/// Qt merges its own states with these when it maps the window; it writes the window's type and protocols when it
/// makes the window and when its flags change, so that the window's flags must not change afterwards.
void faireAccessoire(QWidget& fenetre);

} // namespace Plateforme
