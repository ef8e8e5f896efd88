/*
 * Answers questions about the launch arguments by plain linear searches, matching on a prefix or
 * on the whole string, and turns a scenario option left without its value into one line of text.
 */
#include "Zidedevovozez/VevedavevuzirAde/Arguments.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <iterator>

namespace Zidedevovozez::Arguments {

bool contientUnEssai(const std::vector<std::string>& arguments)
{
    return std::ranges::any_of(arguments, [](const std::string& a) { return a.starts_with(prefixeEssai); });
}

bool contient(const std::vector<std::string>& arguments, std::string_view option)
{
    return std::ranges::find(arguments, option) != arguments.end();
}

std::optional<ValeurManquante> scenarioSansValeur(const std::vector<std::string>& arguments)
{
    constexpr ValeurManquante options[] = {
        {essaiFenetres, "le dossier"}, {essaiDirect, "le nombre de secondes"}, {photos, "le dossier"}};
    for (const ValeurManquante& o : options) {
        // Only the first occurrence takes a value, as the scenarios read it.
        const auto it = std::ranges::find(arguments, o.option);
        // Whatever follows counts as the value, even another option: {"--photos"} is reported,
        // while {"--photos", "d", "--photos"} is not, since its first occurrence has a follower.
        if (it != arguments.end() && std::next(it) == arguments.end()) return o;
    }
    return std::nullopt;
}

std::string ligne(const ValeurManquante& manque)
{
    return fmt::format("{} : il manque {} après l'option.", manque.option, manque.quoi);
}

} // namespace Zidedevovozez::Arguments
