#pragma once

#include "Fondation/Horloge.hpp"

#include <mutex>

namespace Fondation {

/// A clock that stands still until it is moved: every reading between two moves gives the same values.
/// `avancer` moves the date and the monotonic clock together; `regler` sets the date only (the monotonic clock,
/// like the system's uptime, never follows a change of date). Shared between the code under test and a test
/// driver, possibly on different threads: every access is made under one lock held for that access only.
class HorlogeReglable final : public Horloge
{
public:
    explicit HorlogeReglable(Instant date, double monotone = 0) : date_(date), monotone_(monotone) {}

    Instant maintenant() const override;
    double monotone() const override;
    /// Moves both clocks forward by `de` seconds; a negative number moves the date back (the monotonic clock
    /// stays where it is).
    void avancer(double de);
    /// Sets the date to `a` exactly.
    void regler(Instant a);

private:
    mutable std::mutex verrou_;
    Instant date_;
    double monotone_;
};

} // namespace Fondation
