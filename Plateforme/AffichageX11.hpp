#pragma once

#include <optional>
#include <string>

namespace Plateforme {

/// Whether the application can reach the X server it needs (directly, or XWayland on a Wayland session), asked
/// before the toolkit starts: without one, Qt's display plug-in ends the process with an English message.
namespace AffichageX11 {

/// Why no X server can be reached at `affichage` (the value of `$DISPLAY`; none when it is unset), in French,
/// for the end of a sentence; nothing when a connection could be made (it is closed at once). Writes nothing on
/// standard error; to call before any other thread runs.
std::optional<std::string> pourquoiInaccessible(const std::optional<std::string>& affichage);

/// Whether the toolkit will go through X11 with `plateforme` (the value of `$QT_QPA_PLATFORM`): when it is unset
/// or empty, or names "xcb" first. Another platform asked for by name (offscreen, wayland...) is left to Qt.
bool passeParX11(const std::optional<std::string>& plateforme);

} // namespace AffichageX11

} // namespace Plateforme
