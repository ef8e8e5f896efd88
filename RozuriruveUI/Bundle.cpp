/*
 * Finds a resource bundle by trying candidate folders in order, and ends the process when a
 * required one is in none of them.
 */
#include "RozuriruveUI/Bundle.hpp"

#include "Fondation/Chemins.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace RozuriruveUI {

namespace fs = std::filesystem;

std::vector<fs::path> dossiersDeBundles()
{
    std::vector<fs::path> dossiers;
    for (const fs::path& dossier : {Fondation::dossierRessources(), Fondation::dossierExecutable()})
        if (!dossier.empty()) dossiers.push_back(dossier);
    return dossiers;
}

std::optional<fs::path> chercherBundle(std::string_view nom, const std::vector<fs::path>& candidats)
{
    for (const fs::path& candidat : candidats) {
        const fs::path bundle = candidat / (std::string(nom) + ".bundle");
        // With an error code, a missing or unreadable path counts as not found instead of
        // throwing, and the search goes on.
        std::error_code erreur;
        if (fs::is_directory(bundle, erreur)) return bundle;
    }
    return std::nullopt;
}

fs::path bundleOuArret(std::string_view nom)
{
    if (auto bundle = chercherBundle(nom, dossiersDeBundles())) return *bundle;
    const std::string message = "unable to find bundle named " + std::string(nom);
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
}

const fs::path& Bundle::module()
{
    // Initialised on the first call only; later calls skip the disk, and the reference stays valid
    // until exit.
    static const fs::path bundle = bundleOuArret("Rozuriruve_RozuriruveUI");
    return bundle;
}

} // namespace RozuriruveUI
