/*
 * Converts each layer's frame count to seconds at the shared rate; a null layer gives 0, keeping
 * positions aligned.
 */
#include "Sons/AmbianceChargee.hpp"

#include "Sons/Sons.hpp"

namespace Sons {

std::vector<double> AmbianceChargee::durees() const
{
    std::vector<double> resultat;
    resultat.reserve(couches.size());
    for (const TamponPartage& c : couches) {
        resultat.push_back(c ? static_cast<double>(c->longueur()) / frequence : 0.0);
    }
    return resultat;
}

} // namespace Sons
