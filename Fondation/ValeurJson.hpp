#pragma once

#include <nlohmann/json_fwd.hpp>

/// The JSON value type, declared only: headers that take or give JSON values include this, and leave the whole
/// library (`Fondation/Json.hpp`) to the source files that read or build them.
namespace Fondation::Json {

using Valeur = nlohmann::json;

class ErreurJson;

} // namespace Fondation::Json
