/*
 * Reads the state by trying each case that has a cycle; what passes all the tests is
 * `aucuneSeance`.
 */
#include "Seance/Etat.hpp"

#include <string>

namespace Seance {

std::optional<int> Etat::cycle() const
{
    if (auto* t = si<Travail>()) return t->cycle;
    if (auto* s = si<Suspendue>()) return s->cycle;
    // A pause counts with the cycle before it: a pause after cycle 2 gives 2, not 3.
    if (auto* p = si<Pause>()) return p->apresCycle;
    return std::nullopt;
}

std::string Etat::description() const
{
    if (auto* t = si<Travail>()) return "travail(cycle: " + std::to_string(t->cycle) + ")";
    if (auto* s = si<Suspendue>()) return "suspendue(cycle: " + std::to_string(s->cycle) + ")";
    if (auto* p = si<Pause>())
        return "pause(" + std::string(texte(p->genre)) + ", apresCycle: " + std::to_string(p->apresCycle) + ")";
    return "aucuneSeance";
}

std::ostream& operator<<(std::ostream& os, const Etat& etat)
{
    return os << etat.description();
}

} // namespace Seance
