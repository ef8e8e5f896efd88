#pragma once

#include "Fondation/Instant.hpp"

namespace Seance {

/// Where the engine and the journal read the current instant. Held through a `std::shared_ptr<Horloge>`;
/// holders never learn which clock it is.
class Horloge
{
public:
    virtual ~Horloge() = default;
    /// The current instant.
    virtual Fondation::Instant maintenant() const = 0;
};

} // namespace Seance
