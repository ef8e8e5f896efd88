#pragma once

#include "commun/DossiersPersonnels.hpp"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

/// What the tests and benchmarks that run the real application on a test desktop share.
namespace Essai {

/// Seconds a launch of the application is given to show its window, or to hand over to the running instance and
/// leave: past this, it hangs. A launch takes 0.4 to 1 s on an idle machine, but it is a whole process start (its
/// libraries, Qt, the X server, the window manager): 9 s were seen with the end-to-end tests run 24 at a time on 8
/// processors beside 6 busy loops.
inline constexpr double limiteDemarrage = 30;

/// The environment of the application run in the throw-away home `maison` (all its folders inside it, as
/// `DossiersPersonnels::dans` lays them out) on the display `affichage` and the session bus `bus`, through X11, with
/// SDL's silent audio driver.
std::map<std::string, std::string> environnementApplication(const std::filesystem::path& maison,
                                                            const std::string& affichage, const std::string& bus);

/// Runs xdotool with `arguments` on `affichage`, at most `secondes`; true when it succeeded.
bool xdotool(const std::string& affichage, std::vector<std::string> arguments, double secondes = 5);

/// The X id of the window that has the keyboard's focus on `affichage` (the X server's, whatever the window manager
/// says), as xdotool gives it; none when it gives none.
std::optional<std::string> fenetreAuClavier(const std::string& affichage);

} // namespace Essai
