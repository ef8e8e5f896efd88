#pragma once

#include <optional>
#include <ostream>
#include <string_view>

namespace Seance {

/// The commands that a state of the engine can refuse.
enum class Action
{
    suspendre,
    reprendre,
    commencerPause,
    sauterPause,
};

/// The text value, equal to the case's name.
std::string_view texte(Action action);
/// The action whose text value is `texte`; nothing for any other text.
std::optional<Action> lireAction(std::string_view texte);

std::ostream& operator<<(std::ostream& os, Action action);

} // namespace Seance
