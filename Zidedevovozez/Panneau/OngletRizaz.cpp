/*
 * Keeps each tab's raw value and bar texts in one constant table, read by index when the tab is
 * known and scanned in order when only its raw value is.
 */
#include "Zidedevovozez/Panneau/OngletRizaz.hpp"

#include <cstddef>

namespace Zidedevovozez {

namespace {

struct Entree
{
    OngletRizaz onglet;
    std::string_view brut;
    FicheOnglet fiche;
};

// The rows must stand in the order of the enumerators, since entree() uses the enumerator's value
// as the index: journee is 1 and reads the second row. A new tab needs its row at the same rank.
constexpr std::array<Entree, 4> table{{
    {OngletRizaz::seance, "seance", {"Séance", "hourglass", "Lancer une séance, la suivre, la terminer."}},
    {OngletRizaz::journee,
     "journee",
     {"Aujourd'hui", "dashboard-gauge-1", "Tes séances du jour et ce que tu as mis de côté."}},
    {OngletRizaz::sons, "sons", {"Sons", "music-note-circle", "Les bruits et ambiances qui t'accompagnent."}},
    {OngletRizaz::reglages,
     "reglages",
     {"Réglages", "cog", "Durées, apps qui te détournent, notifications, mascotte."}},
}};

const Entree& entree(OngletRizaz onglet)
{
    return table[static_cast<std::size_t>(onglet)];
}

} // namespace

std::string_view brut(OngletRizaz onglet)
{
    return entree(onglet).brut;
}

std::optional<OngletRizaz> ongletDepuisBrut(std::string_view texte)
{
    for (const Entree& e : table)
        if (e.brut == texte) return e.onglet;
    return std::nullopt;
}

const FicheOnglet& fiche(OngletRizaz onglet)
{
    return entree(onglet).fiche;
}

} // namespace Zidedevovozez
