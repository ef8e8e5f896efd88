#pragma once

#include "Fondation/Instant.hpp"
#include "Fondation/Uuid.hpp"
#include "Fondation/ValeurJson.hpp"
#include "Seance/Aboutissement.hpp"
#include "Seance/ModeDeSeance.hpp"
#include "Seance/Pensee.hpp"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace Seance {

/// The summary of one finished session, as stored in the day file. Identified by `id`.
struct Bilan
{
    /// The running record's identifier.
    Fondation::Uuid id;
    /// YYYY-MM-DD of the journal day that recorded it (the journal stamps it).
    std::string journee;
    std::string intention;
    ModeDeSeance mode;
    Aboutissement aboutissement = Aboutissement::terminee;
    Fondation::Instant debut;
    Fondation::Instant fin;
    /// Planned work: the free session's duration, or Pomodoro `travail` × `cyclesPrevus`.
    std::optional<double> travailPrevu;
    /// Planned length including the pauses.
    std::optional<double> dureePrevue;
    /// `fin` − `debut`, never negative.
    double dureeReelle = 0;
    double tempsDeTravail = 0;
    /// Suspensions and pauses.
    double tempsDePause = 0;
    /// Work time minus the work time spent absent or distracted, never negative.
    double tempsConcentre = 0;
    double tempsAbsent = 0;
    /// Number of décrochages that took some work time.
    int decrochages = 0;
    /// Work time lost to décrochages and not already counted as absence.
    double tempsDecroche = 0;
    /// Work beyond the planned length, summed over the cycles.
    double depassement = 0;
    int cyclesTermines = 0;
    std::vector<Pensee> pensees;
    /// The user's one line on what was done.
    std::optional<std::string> ceQueJaiFait;

    /// Reads the 20 keys; only "travailPrevu", "dureePrevue" and "ceQueJaiFait" may be missing. Throws
    /// `Fondation::Json::ErreurJson`.
    static Bilan depuisJson(const Fondation::Json::Valeur& v);

    /// The same summary with every figure a finite number, so that it can always be written: a planned figure
    /// that is not one becomes absent, any other figure 0.
    Bilan enNombresFinis() const;

    friend bool operator==(const Bilan&, const Bilan&) = default;
};

/// Writes the 20 keys, leaving out the absent optional ones; "pensees" is always written.
Fondation::Json::Valeur versJson(const Bilan& bilan);
std::ostream& operator<<(std::ostream& os, const Bilan& bilan);

} // namespace Seance
