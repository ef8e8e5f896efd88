#include "Fondation/MiseDeCote.hpp"

#include <fmt/format.h>
#include <system_error>

namespace fs = std::filesystem;

namespace Fondation {

std::optional<fs::path> mettreDeCote(const fs::path& chemin, std::string_view extension)
{
    // Never replace an earlier copy: it may be the only trace of the user's data.
    fs::path cible = chemin;
    cible += extension;
    std::error_code e;
    for (int rang = 2; fs::exists(fs::symlink_status(cible, e)); ++rang) {
        cible = chemin;
        cible += fmt::format("{}.{}", extension, rang);
    }
    fs::rename(chemin, cible, e);
    if (!e) return cible;
    // A copy at least keeps the next save under the same name from destroying the only copy.
    if (fs::copy_file(chemin, cible, fs::copy_options::none, e) && !e) return cible;
    return std::nullopt;
}

} // namespace Fondation
