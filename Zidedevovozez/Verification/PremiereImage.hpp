#pragma once

#include "Zidedevovozez/Verification/PanneauSombre.hpp"

#include <array>
#include <filesystem>
#include <string>

/// The first-frame check: the main panel in a fresh window, photographed as laid out before any drawing pass of
/// the event loop, then at fixed moments of its first one and a half seconds. Main thread only.
namespace Zidedevovozez::Verification {

/// When the pictures are taken, in milliseconds after the window was shown and laid out.
inline constexpr std::array<int, 8> instantsPremiereImage{0, 16, 50, 100, 200, 400, 800, 1500};

/// The file name (without ".png") of the picture taken at `ms`: "0000ms", "0016ms"…
std::string nomPremiereImage(int ms);

/// The window's size, points.
inline constexpr int largeurPremiereImage = 436;
inline constexpr int hauteurPremiereImage = 560;

/// The check into `dossier`, on a throw-away journal in the temporary folder: the dark panel's window shown far
/// off screen (with an opacity of 0 when `transparente`), laid out at once and photographed at each of
/// `instantsPremiereImage`, each counted from the moment just after the layout. The window stays open.
void essaiPremiereImage(const std::filesystem::path& dossier, bool transparente, const FabriquePanneau& fabrique);

} // namespace Zidedevovozez::Verification
