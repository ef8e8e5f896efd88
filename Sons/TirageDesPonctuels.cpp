/*
 * Turns successive generator outputs into one-shot starts, remembering the last index so as not to
 * repeat it. The order of the draws fixes what a seed yields, so moving one changes every later
 * start.
 */
#include "Sons/TirageDesPonctuels.hpp"

#include <cmath>

namespace Sons {

TirageDesPonctuels::TirageDesPonctuels(std::int64_t nombre_, ReglagesPonctuels reglages_, Hasard hasard_)
    : nombre(nombre_), reglages(reglages_), hasard(hasard_)
{}

TirageDesPonctuels::Tirage TirageDesPonctuels::tirer()
{
    Tirage t;
    if (nombre >= 2) {
        // Uniform among every one-shot but the one played last: draw among the others and skip over it.
        const std::uint32_t r = hasard.suivant32();
        const std::int64_t m = dernier ? nombre - 1 : nombre;
        const std::int64_t k = static_cast<std::int64_t>(r) % m;
        // With four one-shots and 1 played last, k of 0, 1 or 2 gives 0, 2 or 3.
        t.index = (dernier && *dernier <= k) ? k + 1 : k;
    }
    dernier = t.index;

    const double bas = reglages.intervalle.bas;
    const double haut = reglages.intervalle.haut;
    t.attente = bas + (haut - bas) * static_cast<double>(hasard.unitaire());
    const double attenuation = reglages.variationVolume * static_cast<double>(hasard.unitaire());
    t.panoramique = (2.0f * hasard.unitaire() - 1.0f) * reglages.panoramique;
    // Decibels to amplitude: 6 gives about 0.5.
    t.gain = static_cast<float>(std::pow(10.0, -attenuation / 20.0));
    return t;
}

} // namespace Sons
