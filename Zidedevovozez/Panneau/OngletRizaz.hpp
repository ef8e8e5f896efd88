#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace Zidedevovozez {

/// The four tabs of the main panel, in the bar's order.
enum class OngletRizaz
{
    seance,
    journee,
    sons,
    reglages,
};

/// Every tab, in order.
inline constexpr std::array<OngletRizaz, 4> tousLesOnglets{OngletRizaz::seance, OngletRizaz::journee, OngletRizaz::sons,
                                                           OngletRizaz::reglages};

/// The tab's raw value, also its identity: "seance", "journee", "sons", "reglages".
std::string_view brut(OngletRizaz onglet);
/// The tab of exactly that raw value (case-sensitive, nothing trimmed); none for any other text.
std::optional<OngletRizaz> ongletDepuisBrut(std::string_view texte);

/// What the bar shows of a tab: its caption (a key: "Séance", "Aujourd'hui", "Sons", "Réglages"), its icon's name
/// and its hint's detail (a key).
struct FicheOnglet
{
    std::string_view legende;
    std::string_view icone;
    std::string_view detail;
};
const FicheOnglet& fiche(OngletRizaz onglet);

} // namespace Zidedevovozez
