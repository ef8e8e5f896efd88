#pragma once

#include "Fondation/ValeurJson.hpp"
#include "Seance/PauseGenre.hpp"

#include <optional>
#include <ostream>

namespace Seance {

/// The settings of a Pomodoro session. Built without any check: validity is `ModeDeSeance::estValide()`.
struct ReglagesPomodoro
{
    /// Length of one work cycle, in seconds.
    double travail = 1500;
    /// Length of a short pause, in seconds.
    double pauseCourte = 300;
    /// Length of a long pause, in seconds.
    double pauseLongue = 900;
    /// The pause after every n-th cycle is long.
    int cyclesAvantPauseLongue = 4;
    /// Number of planned cycles; absent for an open-ended series.
    std::optional<int> cyclesPrevus = 4;

    /// 1500 s of work, 300 s and 900 s of pause, a long pause every 4 cycles, 4 planned cycles.
    static ReglagesPomodoro parDefaut() { return {}; }

    /// Whether the pause after cycle `apresCycle` is long: the cycle is a multiple of `cyclesAvantPauseLongue`.
    /// Settings below 1 there (only an altered file can hold them) give false: every pause is short.
    bool estPauseLongue(int apresCycle) const;
    /// The planned length of a pause of that kind.
    double duree(PauseGenre genre) const;

    /// Reads the four required keys and the optional "cyclesPrevus"; throws `Fondation::Json::ErreurJson`.
    static ReglagesPomodoro depuisJson(const Fondation::Json::Valeur& v);

    friend bool operator==(const ReglagesPomodoro&, const ReglagesPomodoro&) = default;
};

Fondation::Json::Valeur versJson(const ReglagesPomodoro& reglages);
std::ostream& operator<<(std::ostream& os, const ReglagesPomodoro& reglages);

} // namespace Seance
