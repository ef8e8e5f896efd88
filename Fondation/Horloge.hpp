#pragma once

#include "Fondation/Instant.hpp"

namespace Fondation {

/// The one source of time of the application: the date (wall clock) and the monotonic clock, read together so
/// that a test moves both with one call. Holders never learn which clock it is.
class Horloge
{
public:
    virtual ~Horloge() = default;
    /// The current date.
    virtual Instant maintenant() const = 0;
    /// Seconds of a clock that never goes back and does not follow changes of the date (the system's uptime);
    /// only differences between two readings mean anything.
    virtual double monotone() const = 0;
};

} // namespace Fondation
