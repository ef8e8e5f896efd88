#pragma once

#include <array>
#include <string_view>

/// The ids of the proposed ambiences, in the sound library's order, and those with one-shot settings of their
/// own. Header only: the benchmarks use it too.
namespace AmbiancesProposees {

inline constexpr std::array<std::string_view, 15> ids{
    "pluie-legere", "pluie-toit", "orage", "ocean", "ruisseau",     "cascade", "vent-arbres", "foret-jour",
    "nuit-ete",     "feu",        "cafe",  "train", "bibliotheque", "avion",   "ventilateur"};

inline constexpr std::array<std::string_view, 8> avecPonctuels{
    "orage", "foret-jour", "pluie-legere", "ocean", "nuit-ete", "feu", "cafe", "bibliotheque"};

} // namespace AmbiancesProposees
