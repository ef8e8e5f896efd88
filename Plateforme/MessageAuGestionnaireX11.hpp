#pragma once

#include <cstdint>
#include <initializer_list>
#include <xcb/xcb.h>

namespace Plateforme {

/// Who asks, in a request to the window manager: an ordinary application.
inline constexpr std::uint32_t sourceApplication = 1;

/// Asks the X window manager for a change to the client window `fenetre` (a state, a workspace, the focus), as the
/// inter-client and window-manager conventions say: a client message of type `type` carrying up to five 32-bit
/// values, sent to the root window `racine` with the substructure masks, the only place where the manager is sure
/// to hear it. The request is flushed. A window manager only answers it for a window it manages: a window not yet
/// mapped says what it wants in its own properties instead.
void demanderAuGestionnaire(xcb_connection_t* connexion, xcb_window_t racine, xcb_window_t fenetre, xcb_atom_t type,
                            std::initializer_list<std::uint32_t> donnees);

} // namespace Plateforme
