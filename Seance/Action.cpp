/*
 * Gives each command its text name and finds the command back from it. Reading compares against
 * texte(), so a new case must be added both to the switch and to the list in lireAction().
 */
#include "Seance/Action.hpp"

namespace Seance {

std::string_view texte(Action action)
{
    switch (action) {
    case Action::suspendre:
        return "suspendre";
    case Action::reprendre:
        return "reprendre";
    case Action::commencerPause:
        return "commencerPause";
    case Action::sauterPause:
        return "sauterPause";
    }
    return "?";
}

std::optional<Action> lireAction(std::string_view t)
{
    for (Action a : {Action::suspendre, Action::reprendre, Action::commencerPause, Action::sauterPause})
        if (texte(a) == t) return a;
    return std::nullopt;
}

std::ostream& operator<<(std::ostream& os, Action action)
{
    return os << texte(action);
}

} // namespace Seance
