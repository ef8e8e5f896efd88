#pragma once

#include "Fondation/ValeurJson.hpp"
#include "Seance/ReglagesPomodoro.hpp"

#include <optional>
#include <ostream>
#include <string>
#include <variant>

namespace Seance {

/// The way of working of one session: Pomodoro cycles with their settings, or a free session with an optional
/// planned length (absent for an open-ended session).
class ModeDeSeance
{
public:
    struct Pomodoro
    {
        ReglagesPomodoro reglages;
        friend bool operator==(const Pomodoro&, const Pomodoro&) = default;
    };
    struct Libre
    {
        std::optional<double> duree;
        friend bool operator==(const Libre&, const Libre&) = default;
    };
    using Cas = std::variant<Pomodoro, Libre>;

    Cas cas = Libre{};

    static ModeDeSeance pomodoro(const ReglagesPomodoro& reglages) { return {Pomodoro{reglages}}; }
    static ModeDeSeance libre(std::optional<double> duree) { return {Libre{duree}}; }

    bool estPomodoro() const { return std::holds_alternative<Pomodoro>(cas); }
    bool estLibre() const { return std::holds_alternative<Libre>(cas); }
    /// The payload of case `C`, or null when the mode is of the other case.
    template <class C> const C* si() const { return std::get_if<C>(&cas); }
    /// The Pomodoro settings, or null for a free session.
    const ReglagesPomodoro* reglages() const;

    /// Whether a session may start with this mode: every duration finite and strictly positive, at least one
    /// cycle before a long pause, planned cycles absent or at least 1, and the planned figures below finite.
    bool estValide() const;
    /// The planned work of one cycle: the Pomodoro `travail`, the free session's duration, or nothing.
    std::optional<double> travailParCycle() const;
    /// Planned work of the whole session: the free session's duration, or Pomodoro `travail` × `cyclesPrevus`;
    /// absent without a planned end.
    std::optional<double> travailPrevu() const;
    /// Planned length of the whole session including its pauses; absent without a planned end.
    std::optional<double> dureePrevue() const;

    /// Reads {"pomodoro": {"reglages": {...}}} or {"libre": {"duree": s}} / {"libre": {}}; throws
    /// `Fondation::Json::ErreurJson` ("Invalid number of keys found, expected one." without exactly one case key).
    static ModeDeSeance depuisJson(const Fondation::Json::Valeur& v);

    std::string description() const;

    friend bool operator==(const ModeDeSeance&, const ModeDeSeance&) = default;
};

Fondation::Json::Valeur versJson(const ModeDeSeance& mode);
std::ostream& operator<<(std::ostream& os, const ModeDeSeance& mode);

} // namespace Seance
