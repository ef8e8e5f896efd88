#pragma once

#include <ostream>

namespace Seance {

/// The session engine's two thresholds (no JSON form).
struct ReglagesDuMoteur
{
    /// A session ended with less work than this, before its planned work was done, is a false start (seconds).
    double seuilFauxDepart = 0;
    /// Work time after which an open décrochage counts as prolonged (seconds).
    double seuilDecrochageProlonge = 0;

    friend bool operator==(const ReglagesDuMoteur&, const ReglagesDuMoteur&) = default;
};

std::ostream& operator<<(std::ostream& os, const ReglagesDuMoteur& reglages);

} // namespace Seance
