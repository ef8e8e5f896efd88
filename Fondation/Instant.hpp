#pragma once

#include <compare>

namespace Fondation {

/// An absolute instant: seconds since the Unix epoch (1970-01-01T00:00:00Z), as a double.
/// Durations everywhere in the code are plain doubles of seconds.
struct Instant
{
    double secondes = 0;

    /// The system's current date (system_clock), at the moment of the call.
    static Instant maintenant();
    /// The instant that lies `secondes` after the Unix epoch.
    static constexpr Instant depuisUnix(double s) { return Instant{s}; }

    constexpr Instant operator+(double duree) const { return Instant{secondes + duree}; }
    constexpr Instant operator-(double duree) const { return Instant{secondes - duree}; }
    constexpr Instant& operator+=(double duree)
    {
        secondes += duree;
        return *this;
    }
    /// Seconds from `autre` to this instant (negative when `autre` is later).
    constexpr double operator-(Instant autre) const { return secondes - autre.secondes; }

    friend constexpr bool operator==(Instant, Instant) = default;
    friend constexpr auto operator<=>(Instant a, Instant b) { return a.secondes <=> b.secondes; }
};

constexpr Instant plusTard(Instant a, Instant b)
{
    return a < b ? b : a;
}
constexpr Instant plusTot(Instant a, Instant b)
{
    return b < a ? b : a;
}

} // namespace Fondation
