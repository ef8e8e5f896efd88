#pragma once

#include <string>
#include <string_view>
#include <vector>

/// What the application reads of its command line.
namespace Zidedevovozez::Arguments {

/// Asks the running instance to open the notebook (the way in where no global key can be taken, as on Wayland).
inline constexpr std::string_view carnet = "--carnet";
/// Gives the run a fresh journal folder and an adjustable clock.
inline constexpr std::string_view essaiFin = "--essai-fin";
/// The prefix of every developer option.
inline constexpr std::string_view prefixeEssai = "--essai";

/// Some argument begins with "--essai": a developer run, which never starts the updater nor opens the session
/// panel by itself.
bool contientUnEssai(const std::vector<std::string>& arguments);
/// Some argument is exactly `option`.
bool contient(const std::vector<std::string>& arguments, std::string_view option);

} // namespace Zidedevovozez::Arguments
