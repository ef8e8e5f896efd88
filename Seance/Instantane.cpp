/*
 * Provides one shared empty snapshot, and writes a snapshot as a single line of named fields for
 * reading.
 */
#include "Seance/Instantane.hpp"

#include "Fondation/Iso8601.hpp"

namespace Seance {

const Instantane& Instantane::vide()
{
    // Built at the first call, once even when threads race for it; the reference stays valid until
    // the program exits.
    static const Instantane vide{};
    return vide;
}

namespace {

// Tests presence, not content: an optional that holds 0 prints 0, not `absent`.
template <class T> void ecrireOptionnel(std::ostream& os, const std::optional<T>& v)
{
    if (v)
        os << *v;
    else
        os << "absent";
}

} // namespace

std::ostream& operator<<(std::ostream& os, const Instantane& i)
{
    os << "Instantane(etat: " << i.etat << ", intention: ";
    ecrireOptionnel(os, i.intention);
    os << ", cycle: " << i.cycle << ", cyclesPrevus: ";
    ecrireOptionnel(os, i.cyclesPrevus);
    os << ", tempsDansLaPhase: " << i.tempsDansLaPhase << ", tempsPrevuDeLaPhase: ";
    ecrireOptionnel(os, i.tempsPrevuDeLaPhase);
    os << ", tempsRestant: ";
    ecrireOptionnel(os, i.tempsRestant);
    os << ", depassement: " << i.depassement << ", echeance: ";
    // Written out here because it takes two forms: the date, then the raw `secondes` in brackets.
    if (i.echeance)
        os << Fondation::Iso8601::ecrire(*i.echeance) << " (" << i.echeance->secondes << ")";
    else
        os << "absent";
    return os << ", tempsDeTravail: " << i.tempsDeTravail << ", tempsConcentre: " << i.tempsConcentre
              << ", estAbsent: " << i.estAbsent << ", estDecroche: " << i.estDecroche
              << ", nombreDePensees: " << i.nombreDePensees << ")";
}

} // namespace Seance
