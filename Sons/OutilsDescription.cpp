/*
 * Narrows a JSON number to float after a range check made in double.
 */
#include "Sons/OutilsDescription.hpp"

#include "Fondation/Json.hpp"

#include <cmath>
#include <limits>

namespace Sons::OutilsDescription {

float lireFlottant(const Fondation::Json::Valeur& o, std::string_view cle)
{
    const double x = Fondation::Json::lireNombre(o, cle);
    // Negated so that NaN, for which <= is false, throws as 1e39 does; 1e-50 passes and becomes 0.
    if (!(std::fabs(x) <= static_cast<double>(std::numeric_limits<float>::max())))
        throw Fondation::Json::ErreurJson("La valeur de « " + std::string(cle) +
                                          " » sort des nombres que le son peut prendre.");
    return static_cast<float>(x);
}

} // namespace Sons::OutilsDescription
