/*
 * Turns the launch arguments and two variables' values into plain data, keeping nothing between
 * calls. Flags count wherever they stand, while options with a value share one lookup. Unusable
 * input is not reported here: its field just stays empty.
 */
#include "Zidedevovozez/VevedavevuzirAde/Scenarios.hpp"

#include "Fondation/Nombres.hpp"
#include "Zidedevovozez/VevedavevuzirAde/Arguments.hpp"

#include <algorithm>
#include <cmath>

namespace Zidedevovozez {

namespace {

/// The argument right after the first `option`; none when the option is absent or given last.
std::optional<std::string> valeurDe(const std::vector<std::string>& arguments, std::string_view option)
{
    const auto it = std::ranges::find(arguments, option);
    // The end test comes first, since stepping past the end iterator is undefined.
    if (it == arguments.end() || std::next(it) == arguments.end()) return std::nullopt;
    return *std::next(it);
}

bool present(const std::vector<std::string>& arguments, std::string_view option)
{
    return std::ranges::find(arguments, option) != arguments.end();
}

} // namespace

ScenariosDemandes analyserScenarios(const std::vector<std::string>& arguments)
{
    ScenariosDemandes demandes;
    if (auto dossier = valeurDe(arguments, Arguments::essaiFenetres))
        demandes.fenetres = std::filesystem::path(*dossier);
    // A value already taken is still searched as a flag: "--essai-fenetres --essai-onglets" sets
    // both the folder and the tab tour.
    demandes.onglets = present(arguments, "--essai-onglets");
    demandes.pensee = present(arguments, "--essai-pensee");
    demandes.commencer = present(arguments, "--essai-commencer");
    demandes.fin = present(arguments, "--essai-fin");
    if (const auto texte = valeurDe(arguments, Arguments::essaiDirect)) {
        // Locale-free, whole argument; "nan", "inf" and numbers beyond a double's range do not read.
        const auto secondes = Fondation::Nombres::lire(*texte);
        // "-5" passes; "9.3e9" is refused, leaving both `direct` and `photos` empty.
        if (secondes && std::abs(*secondes) <= secondesDirectesMax) {
            demandes.direct = *secondes;
            if (auto dossier = valeurDe(arguments, Arguments::photos))
                demandes.photos = std::filesystem::path(*dossier);
        }
    }
    return demandes;
}

std::vector<std::string> ongletsDemandes(const std::optional<std::string>& valeur)
{
    // Set but empty is not unset: it gives no tabs, not the default list.
    const std::string_view texte = valeur ? std::string_view(*valeur) : ongletsParDefaut;
    std::vector<std::string> onglets;
    std::size_t debut = 0;
    while (debut <= texte.size()) {
        std::size_t fin = texte.find(',', debut);
        if (fin == std::string_view::npos) fin = texte.size();
        if (fin > debut) onglets.emplace_back(texte.substr(debut, fin - debut));
        // Moving past the end stops the loop. "a,,b" (size 4): `debut` goes 0, 2, 3, 5, keeping
        // "a" and "b".
        debut = fin + 1;
    }
    return onglets;
}

bool bilanDemande(const std::optional<std::string>& valeur)
{
    // An empty optional equals no string, so unset gives false.
    return valeur == "bilan";
}

} // namespace Zidedevovozez
