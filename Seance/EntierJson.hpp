#pragma once

#include "Fondation/ValeurJson.hpp"

#include <optional>
#include <string_view>

/// Cycles and counts are `int` in memory: a JSON integer that does not fit one is refused rather than cut.
namespace Seance::EntierJson {

/// A JSON integer within the range of `int`; 4.7, true, "4" and 3000000000 throw `Fondation::Json::ErreurJson`.
int entier(const Fondation::Json::Valeur& v, std::string_view quoi);
int lire(const Fondation::Json::Valeur& o, std::string_view cle);
/// Missing or null reads as absent.
std::optional<int> lireOptionnel(const Fondation::Json::Valeur& o, std::string_view cle);

} // namespace Seance::EntierJson
