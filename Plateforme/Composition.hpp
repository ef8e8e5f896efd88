#pragma once

class QPainterPath;
class QWidget;

namespace Plateforme {

/// Whether the desktop composes translucent windows over what lies below them. An X server without a compositing
/// manager shows the clear parts of a window as black, so that a shaped window then needs a mask. Asked of the
/// server at each call (a compositor may come and go); true away from X11: Wayland always composes, and the
/// offscreen platform draws every window into a picture of its own. Needs a QGuiApplication.
bool compositionActive();

/// Without a compositor, cuts the window `fenetre` to `forme` (in its own coordinates), so that its clear parts show
/// what lies below instead of black; with one, takes any cut away: the window keeps its whole rectangle and the
/// smooth edges it draws.
void decouper(QWidget& fenetre, const QPainterPath& forme);

} // namespace Plateforme
