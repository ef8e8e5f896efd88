/*
 * Narrows the JSON layer's 64-bit integers to `int`: both readers by key end in `entier`, which
 * throws rather than truncate.
 */
#include "Seance/EntierJson.hpp"

#include "Fondation/Json.hpp"

#include <fmt/format.h>
#include <limits>

namespace Seance::EntierJson {

namespace Json = Fondation::Json;

int entier(const Json::Valeur& v, std::string_view quoi)
{
    std::int64_t n = Json::entier(v, quoi);
    // Compared before the cast, while the value is still whole: 2147483647 passes, 2147483648
    // throws.
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        throw Json::ErreurJson(fmt::format("La valeur de « {} » sort des bornes d'un entier.", quoi));
    return static_cast<int>(n);
}

int lire(const Json::Valeur& o, std::string_view cle)
{
    return entier(Json::requis(o, cle), cle);
}

std::optional<int> lireOptionnel(const Json::Valeur& o, std::string_view cle)
{
    if (const Json::Valeur* v = Json::optionnel(o, cle)) return entier(*v, cle);
    return std::nullopt;
}

} // namespace Seance::EntierJson
