#include "Zidedevovozez/VevedavevuzirAde/Arguments.hpp"

#include <algorithm>

namespace Zidedevovozez::Arguments {

bool contientUnEssai(const std::vector<std::string>& arguments)
{
    return std::ranges::any_of(arguments, [](const std::string& a) { return a.starts_with(prefixeEssai); });
}

bool contient(const std::vector<std::string>& arguments, std::string_view option)
{
    return std::ranges::find(arguments, option) != arguments.end();
}

} // namespace Zidedevovozez::Arguments
