#include "Fondation/MiseDeCote.hpp"

#include <fmt/format.h>

namespace fs = std::filesystem;

namespace Fondation {

std::error_code mettreDeCote(const fs::path& chemin, std::string_view extension)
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
    if (!e) return {};
    // A copy at least keeps the next save under the same name from destroying the only copy.
    const std::error_code erreurDeplacement = e;
    if (fs::copy_file(chemin, cible, fs::copy_options::none, e) && !e) return {};
    std::error_code ignoree;
    if (e != std::errc::file_exists) fs::remove(cible, ignoree); // a copy cut short is no copy
    return erreurDeplacement;
}

} // namespace Fondation
