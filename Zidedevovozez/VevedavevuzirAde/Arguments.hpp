#pragma once

#include <optional>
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
/// The launch scenarios' options that take the argument after them.
inline constexpr std::string_view essaiFenetres = "--essai-fenetres";
inline constexpr std::string_view essaiDirect = "--essai-direct";
inline constexpr std::string_view photos = "--photos";

/// A developer option given last, without the value it takes.
struct ValeurManquante
{
    std::string_view option;
    /// What should follow it: "le dossier", "le nombre de secondes".
    std::string_view quoi;
};

/// Some argument begins with "--essai": a developer run, which never starts the updater nor opens the session
/// panel by itself.
bool contientUnEssai(const std::vector<std::string>& arguments);
/// Some argument is exactly `option`.
bool contient(const std::vector<std::string>& arguments, std::string_view option);

/// The first scenario option whose first occurrence is the last argument ("--essai-fenetres", "--essai-direct",
/// "--photos", in that order); none when each option given has its value.
std::optional<ValeurManquante> scenarioSansValeur(const std::vector<std::string>& arguments);
/// The line said on standard error: "--capture : il manque le dossier après l'option.".
std::string ligne(const ValeurManquante& manque);

} // namespace Zidedevovozez::Arguments
