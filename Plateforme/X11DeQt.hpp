#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

namespace Plateforme {

/// Qt's own connection to the X server, for the few requests made about Qt's windows; null on another platform
/// (offscreen, Wayland) or without a connection. The readers of the desktop's state have their own (ConnexionX11).
xcb_connection_t* connexionDeQt();

/// The atom of `nom` on `connexion` (one round trip); XCB_ATOM_NONE when the server does not answer.
xcb_atom_t atomeX11(xcb_connection_t* connexion, std::string_view nom);

/// The root window of the connection's default screen, the one Qt uses, read from the setup (no round trip).
xcb_window_t racineX11(xcb_connection_t* connexion);

/// The atoms of the window's property `propriete` when it holds atoms (one round trip); empty when it has none.
std::vector<xcb_atom_t> lireAtomes(xcb_connection_t* connexion, xcb_window_t fenetre, xcb_atom_t propriete);

/// Replaces the window's property `propriete` by the list `atomes` (not flushed).
void ecrireAtomes(xcb_connection_t* connexion, xcb_window_t fenetre, xcb_atom_t propriete,
                  const std::vector<xcb_atom_t>& atomes);

/// Where the window's top left corner lies on the root, as the X server knows it now (one round trip); absent when
/// the server does not answer or the window is gone.
std::optional<std::pair<int, int>> positionSurLaRacine(xcb_connection_t* connexion, xcb_window_t fenetre);

/// Moves the window's top left corner to (x, y) on the root (not flushed). A window no manager holds (not yet
/// mapped, or hidden and let go) moves at once; a managed one asks its manager.
void placerSurLaRacine(xcb_connection_t* connexion, xcb_window_t fenetre, int x, int y);

} // namespace Plateforme
