#pragma once

class QWidget;

namespace Plateforme {

/// Asks the X window manager to give the top-level window `fenetre` the keyboard and bring it to the front, as the
/// desktop's own tray or pager asks it for a user who clicked there; nothing away from X11. For the user's own
/// requests that reach the application without the X server's time of the click (a tray item's activation comes over
/// D-Bus, a second launch from another process): a manager takes an application's request that carries an older time
/// than the last input for a window stealing the focus, and only marks the window as asking for attention (Mutter;
/// GNOME's overview, where no window has the keyboard, keeps the window behind it). Made at the next turn of the loop,
/// once Qt has mapped a window shown in this one, and only while it shows.
void activerPourLUtilisateur(QWidget& fenetre);

} // namespace Plateforme
