#pragma once

#include <initializer_list>
#include <string_view>

class QWidget;

namespace Plateforme {

/// Gives the top-level window `fenetre` the window-manager states `etats` (names of `_NET_WM_STATE_…` atoms), on
/// top of those it has; nothing away from X11. To call each time the window is about to be shown (from its show
/// event), before Qt maps it.
///
/// It says so in the window's `_NET_WM_STATE` property, which the manager reads when it takes the window in (Qt
/// merges its own states into it when it maps the window), and looks again once the window is on screen: a manager
/// erases a window's states when the window is withdrawn, and a window hidden and shown again in one turn has its
/// property written before the manager has handled the hiding, which then erases it. The states missing then are
/// asked of the manager, which is how the state of a managed window changes; a window no manager takes in
/// (override-redirect) has them written again.
void poserEtats(QWidget& fenetre, std::initializer_list<std::string_view> etats);

/// No entry in the desktop's taskbar nor in its pager (`_NET_WM_STATE_SKIP_TASKBAR`, `_NET_WM_STATE_SKIP_PAGER`),
/// set by `poserEtats`: a floating window of the application is no task of the user's.
void horsDeLaBarreDesTaches(QWidget& fenetre);

} // namespace Plateforme
