#pragma once

#include "Synthese.hpp"

#include <string>
#include <vector>

namespace Outils {

/// One generated ambience: its looped layers (written "<id>-a", "<id>-b"...) and its one-shots (written
/// "<id>-ponctuel-1"...).
struct AmbianceGeneree
{
    std::string id;
    std::vector<Piste> couches;
    std::vector<Piste> ponctuels;
};

/// A recipe: the ambience's id, what it is made of (for the tool's listing), and how to build it from a seed.
struct Recette
{
    const char* id;
    const char* composition;
    AmbianceGeneree (*fabriquer)(Sons::Hasard& hasard);
};

/// The fifteen proposed ambiences, in the sound library's order.
const std::vector<Recette>& recettes();

} // namespace Outils
