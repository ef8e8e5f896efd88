#pragma once

#include "Fondation/Instant.hpp"
#include "Seance/Etat.hpp"

#include <optional>
#include <ostream>
#include <string>

namespace Seance {

/// What the interface shows of a running session at one instant. Computed on demand by
/// `SeanceEnCours::instantane(a)`, never stored; no JSON form. A default-built snapshot is `vide()`.
struct Instantane
{
    Etat etat;
    std::optional<std::string> intention;
    /// The current cycle (the cycle a pause follows, during a pause).
    int cycle = 0;
    std::optional<int> cyclesPrevus;
    /// Work of the current cycle (work or suspension), or the pause's length so far.
    double tempsDansLaPhase = 0;
    std::optional<double> tempsPrevuDeLaPhase;
    /// Planned time left in the phase, never below 0; absent exactly when the phase has no plan.
    std::optional<double> tempsRestant;
    /// Time beyond the phase's plan; 0 within it or without a plan.
    double depassement = 0;
    /// When the phase is due to end.
    std::optional<Fondation::Instant> echeance;
    /// Work of the whole session so far.
    double tempsDeTravail = 0;
    /// Work minus the work time spent absent or distracted, never negative.
    double tempsConcentre = 0;
    bool estAbsent = false;
    bool estDecroche = false;
    int nombreDePensees = 0;

    /// The snapshot that stands for no session at all: state `aucuneSeance`, zeros and absent values.
    static const Instantane& vide();

    friend bool operator==(const Instantane&, const Instantane&) = default;
};

std::ostream& operator<<(std::ostream& os, const Instantane& instantane);

} // namespace Seance
