#pragma once

class QWidget;

namespace Plateforme {

/// Puts the top-level window `fenetre`, which the window manager manages, on every workspace of an X11 desktop;
/// nothing elsewhere (the offscreen platform has no workspaces). To call each time the window is about to be
/// shown (from its show event), before Qt maps it.
///
/// It says so in both ways the window-manager conventions give: in the window's `_NET_WM_DESKTOP` property, "all"
/// (0xFFFFFFFF), which the manager reads when it takes the window in, and, once Qt has mapped the window in this
/// same turn of the loop, in a request to the manager, which is how a managed window moves. Some managers read the
/// property only in part: xfwm4 keeps a tool window that asks for "all" on its last workspace, never shown on the
/// others, until the request comes.
void surTousLesBureaux(QWidget& fenetre);

} // namespace Plateforme
