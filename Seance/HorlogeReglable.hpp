#pragma once

#include "Seance/Horloge.hpp"

#include <mutex>

namespace Seance {

/// A clock that stands still until it is moved: every reading between two moves gives the same instant.
/// Shared between the engine and a test driver, possibly on different threads: every access to `instant` is
/// made under `verrou`, held for that one access only.
class HorlogeReglable final : public Horloge
{
public:
    explicit HorlogeReglable(Fondation::Instant instant) : instant(instant) {}

    /// A copy of `instant` taken under the lock.
    Fondation::Instant maintenant() const override;
    /// Moves the clock by `de` seconds; a negative number moves it back, without any bound.
    void avancer(double de);
    /// Sets the clock to `a` exactly.
    void regler(Fondation::Instant a);

private:
    mutable std::mutex verrou;
    Fondation::Instant instant;
};

} // namespace Seance
