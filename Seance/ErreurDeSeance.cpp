/*
 * Composes the error's technical text once, at construction, so that `what()` only hands out a
 * stored string.
 */
#include "Seance/ErreurDeSeance.hpp"

namespace Seance {

ErreurDeSeance::ErreurDeSeance(Cas cas, std::optional<Action> action, std::optional<Etat> depuis)
    : cas_(cas), action_(action), depuis_(std::move(depuis)), description_(texte(cas))
{
    // Only `transitionRefusee` fills both optionals; the other cases keep the bare case name.
    if (action_ && depuis_)
        description_ += "(" + std::string(texte(*action_)) + ", depuis: " + depuis_->description() + ")";
}

ErreurDeSeance ErreurDeSeance::transitionRefusee(Action action, const Etat& depuis)
{
    return ErreurDeSeance(Cas::transitionRefusee, action, depuis);
}

std::ostream& operator<<(std::ostream& os, const ErreurDeSeance& erreur)
{
    return os << erreur.what();
}

} // namespace Seance
