#pragma once

#include "Fondation/Instant.hpp"

#include <ostream>
#include <vector>

namespace Seance {

/// A stretch of time from `debut` to `fin`.
struct Plage
{
    Fondation::Instant debut;
    Fondation::Instant fin;

    /// `fin` − `debut`, 0 when negative.
    double longueur() const;

    /// The union of `plages` as a sorted list of disjoint ranges of positive length. Ranges that only touch
    /// are merged; ranges of no length vanish.
    static std::vector<Plage> reunion(std::vector<Plage> plages);

    /// The total overlap in seconds between two lists: for every pair, the length they share (pairs that only
    /// touch add nothing). A stretch shared by several pairs counts once per pair, so each list should be free
    /// of overlaps (work ranges, a union).
    static double chevauchement(const std::vector<Plage>& a, const std::vector<Plage>& b);

    friend bool operator==(const Plage&, const Plage&) = default;
};

std::ostream& operator<<(std::ostream& os, const Plage& plage);

} // namespace Seance
