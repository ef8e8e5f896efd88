#pragma once

#include "Zidedevovozez/Panneau/OngletRizaz.hpp"

#include <array>
#include <filesystem>
#include <iosfwd>
#include <string>

/// The real session panel check: the floating session panel the application opens, parked off screen, pictured
/// over its first two seconds, after a click near its top and on three tabs reached by the tab notification,
/// each picture with its line on standard output. Main thread only.
namespace Zidedevovozez::Verification {

/// When the opening's pictures are taken, milliseconds after the panel was opened.
inline constexpr std::array<int, 4> instantsOuverture{100, 400, 1000, 2000};
/// When the click's pictures are taken, milliseconds after the click.
inline constexpr std::array<int, 2> instantsClic{300, 1000};
/// The tabs asked for by notification, in order, and how long each is given before its picture, seconds.
inline constexpr std::array<OngletRizaz, 3> ongletsVisites{OngletRizaz::sons, OngletRizaz::reglages,
                                                           OngletRizaz::seance};
inline constexpr double attenteOnglet = 1.2;

/// The click, in the panel window's points: 138 from its left edge and 37 below its top edge, in the tab bar,
/// whatever the window's height.
inline constexpr double xClic = 138;
inline constexpr double sousLeHautClic = 37;

/// "a-0100ms"…, "b-clic-0300ms"…, "c-sons"…
std::string nomOuverture(int ms);
std::string nomClic(int ms);
std::string nomOnglet(OngletRizaz onglet);

/// The check into `dossier`, its lines on `sortie`: the shared coordinator on a journal in a fresh
/// "concentration-essai-<UUID>" folder of the temporary folder and on the system's clock, the session panel
/// parked off screen and opened (new-session face), its pictures taken at `instantsOuverture`, a left click
/// (press and release handed straight to the panel's window), its pictures at `instantsClic`, then each of
/// `ongletsVisites` asked for through "Zidedevovozez.changerOnglet" and pictured `attenteOnglet` later. Every
/// wait turns the event loop until a wall-clock time counted from the opening, the click or the request. The
/// panel stays open to the last picture.
void essaiPanneauReel(const std::filesystem::path& dossier, std::ostream& sortie);

} // namespace Zidedevovozez::Verification
