#pragma once

#include "Fondation/Instant.hpp"
#include "Fondation/Uuid.hpp"
#include "Fondation/ValeurJson.hpp"

#include <ostream>
#include <string>

namespace Seance {

/// A thought set aside during a session (or outside one, after a false start). Identified by `id`.
struct Pensee
{
    Fondation::Uuid id;
    /// The text as noted; the engine trims it before building the record.
    std::string texte;
    /// When it was noted.
    Fondation::Instant instant;

    /// Reads {"id", "texte", "instant"}, all required; throws `Fondation::Json::ErreurJson`.
    static Pensee depuisJson(const Fondation::Json::Valeur& v);

    friend bool operator==(const Pensee&, const Pensee&) = default;
};

Fondation::Json::Valeur versJson(const Pensee& pensee);
std::ostream& operator<<(std::ostream& os, const Pensee& pensee);

} // namespace Seance
