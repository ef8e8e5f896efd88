#pragma once

#include "Fondation/TableDeCas.hpp"

namespace Seance {

/// The commands that a state of the engine can refuse.
enum class Action
{
    suspendre,
    reprendre,
    commencerPause,
    sauterPause,
};

/// The text values, equal to the cases' names.
constexpr Fondation::TableDeCas<Action, 4> nomsDesCas(Action)
{
    return {"une action connue",
            {{{Action::suspendre, "suspendre"},
              {Action::reprendre, "reprendre"},
              {Action::commencerPause, "commencerPause"},
              {Action::sauterPause, "sauterPause"}}}};
}

using Fondation::texte;
using Fondation::operator<<;

} // namespace Seance
