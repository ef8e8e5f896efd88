#pragma once

#include "Fondation/TableDeCas.hpp"

namespace Seance {

/// The kind of a pause: short, or long after every n-th cycle.
enum class PauseGenre
{
    courte,
    longue,
};

/// The text values: "courte" and "longue".
constexpr Fondation::TableDeCas<PauseGenre, 2> nomsDesCas(PauseGenre)
{
    return {"un genre de pause connu", {{{PauseGenre::courte, "courte"}, {PauseGenre::longue, "longue"}}}};
}

using Fondation::texte;
using Fondation::operator<<;

} // namespace Seance
