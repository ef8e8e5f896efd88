#pragma once

class QPainterPath;
class QWidget;

namespace Plateforme {

/// Whether the desktop composes translucent windows over what lies below them. An X server without a compositing
/// manager shows the clear parts of a window as black, so that a shaped window then needs a mask. The server is
/// waited for only at the first call; after that the answer is at most a second old (a compositor may come and go)
/// and a call never waits: panels call this at each frame. True away from X11: Wayland always composes, and the
/// offscreen platform draws every window into a picture of its own. Needs a QGuiApplication; main thread only.
bool compositionActive();

/// Without a compositor, cuts the window `fenetre` to `forme` (in its own coordinates), so that its clear parts show
/// what lies below instead of black; with one, takes any cut away: the window keeps its whole rectangle and the
/// smooth edges it draws.
void decouper(QWidget& fenetre, const QPainterPath& forme);

} // namespace Plateforme
