/*
 * Gives the two endings that have a summary one way to reach it.
 */
#include "Seance/FinDeSeance.hpp"

namespace Seance {

const Bilan* FinDeSeance::bilan() const
{
    // Points into `cas`: valid only while this object lives and keeps its case.
    if (auto* t = si<Terminee>()) return &t->bilan;
    if (auto* i = si<Inachevee>()) return &i->bilan;
    return nullptr;
}

std::string FinDeSeance::description() const
{
    if (estTerminee()) return "terminee(" + bilan()->id.texte() + ")";
    if (estInachevee()) return "inachevee(" + bilan()->id.texte() + ")";
    return "fauxDepart";
}

std::ostream& operator<<(std::ostream& os, const FinDeSeance& fin)
{
    return os << fin.description();
}

} // namespace Seance
