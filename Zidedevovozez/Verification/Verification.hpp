#pragma once

#include "Zidedevovozez/Verification/ChoixDuMode.hpp"
#include "Zidedevovozez/Verification/PanneauSombre.hpp"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

/// The developer modes' entry, called once at start-up after the kit's palette and fonts are installed and before
/// any window of the application exists. A mode runs to its end on the main thread, headless, and the process ends
/// with its status; without one the call returns and the application starts as usual.
namespace Zidedevovozez::Verification {

/// The command line as the program received it, program path included. Copy it before the Qt application takes
/// its own options out of `argv`.
std::vector<std::string> argumentsDe(int argc, const char* const* argv);

/// Returns only when `arguments` ask for no mode. Otherwise sets `verificationEnCours`, runs the mode and ends
/// the process with its status (below), its output flushed, without running the destructors of the
/// application's shared objects (they may still hold windows and timers).
void lancerSiDemande(const std::vector<std::string>& arguments);

/// What `lancerSiDemande` does before it ends the process: the process's exit status, none when no mode is asked
/// for. A mode that writes files first creates its folder with the folders above it and makes sure a file can be
/// written there; when that fails, it writes nothing, says why in one French line on `erreurs`, and gives 1.
/// Otherwise it gives 0 once the mode has run, and the mode's throw-away journal folder is gone. Result lines go
/// to `sortie`. `fabrique` makes the main panel for the first-frame check and the genie film; the screenshot
/// series and the real panel check show the application's own panel on the shared coordinator, in the shapes
/// they need.
std::optional<int> executerSiDemande(const std::vector<std::string>& arguments, const FabriquePanneau& fabrique,
                                     std::ostream& sortie, std::ostream& erreurs);

/// Makes the application's main panel for the capture modes: on the shared coordinator and settings, capped at
/// 460 points, corner radius 26, on the session tab.
FabriquePanneau fabriquePanneauPrincipal();

/// Keeps Qt's notices that the offscreen platform lacks a feature off standard error, which then carries only the
/// modes' own lines; every other message goes on as before.
void filtrerAvisHorsEcran();

} // namespace Zidedevovozez::Verification
