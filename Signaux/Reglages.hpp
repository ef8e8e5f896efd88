#pragma once

#include <set>
#include <string>
#include <utility>

namespace Signaux {

/// The thresholds and application lists that steer the analysis. Every field may be changed.
struct Reglages
{
    /// Identifiers of the applications that count as distracting; compared without regard to letter case.
    std::set<std::string> appsDistrayantes;
    /// Seconds a distracting application must stay in front before a distraction is declared.
    double tolerance;
    /// Seconds the user must stay away from distracting applications before the return to work is declared.
    double toleranceRetour;
    /// Length of a distraction, seconds, after which it is reported once more as prolonged.
    double delaiDistractionProlongee;
    /// Idle seconds after which the user is drowsy.
    double seuilAssoupi;
    /// Idle seconds after which a drowsy user is absent.
    double seuilAbsent;
    /// While the camera or the microphone is in use, idle time never makes the user drowsy or absent.
    bool ignorerInactiviteEnAppel;
    /// Identifiers whose use of the microphone does not count; compared without regard to letter case.
    std::set<std::string> appsMicroIgnorees;

    Reglages(std::set<std::string> appsDistrayantes, double tolerance, double toleranceRetour,
             double delaiDistractionProlongee, double seuilAssoupi, double seuilAbsent, bool ignorerInactiviteEnAppel,
             std::set<std::string> appsMicroIgnorees)
        : appsDistrayantes(std::move(appsDistrayantes)), tolerance(tolerance), toleranceRetour(toleranceRetour),
          delaiDistractionProlongee(delaiDistractionProlongee), seuilAssoupi(seuilAssoupi), seuilAbsent(seuilAbsent),
          ignorerInactiviteEnAppel(ignorerInactiviteEnAppel), appsMicroIgnorees(std::move(appsMicroIgnorees))
    {}

    friend bool operator==(const Reglages&, const Reglages&) = default;
};

} // namespace Signaux
