#pragma once

#include "Seance/PauseGenre.hpp"

#include <optional>
#include <ostream>
#include <string>
#include <variant>

namespace Seance {

/// The state of the session engine: work or suspension in cycle n, a pause after cycle n, or no session.
/// A default-built state is `aucuneSeance`.
class Etat
{
public:
    struct Travail
    {
        int cycle = 1;
        friend bool operator==(const Travail&, const Travail&) = default;
    };
    struct Suspendue
    {
        int cycle = 1;
        friend bool operator==(const Suspendue&, const Suspendue&) = default;
    };
    struct Pause
    {
        PauseGenre genre = PauseGenre::courte;
        int apresCycle = 1;
        friend bool operator==(const Pause&, const Pause&) = default;
    };
    struct AucuneSeance
    {
        friend bool operator==(const AucuneSeance&, const AucuneSeance&) = default;
    };
    using Cas = std::variant<Travail, Suspendue, Pause, AucuneSeance>;

    Cas cas = AucuneSeance{};

    static Etat travail(int cycle) { return {Travail{cycle}}; }
    static Etat suspendue(int cycle) { return {Suspendue{cycle}}; }
    static Etat pause(PauseGenre genre, int apresCycle) { return {Pause{genre, apresCycle}}; }
    static Etat aucuneSeance() { return {AucuneSeance{}}; }

    bool estTravail() const { return std::holds_alternative<Travail>(cas); }
    bool estSuspendue() const { return std::holds_alternative<Suspendue>(cas); }
    bool estPause() const { return std::holds_alternative<Pause>(cas); }
    bool estAucuneSeance() const { return std::holds_alternative<AucuneSeance>(cas); }
    /// The payload of case `C`, or null when the state is another case.
    template <class C> const C* si() const { return std::get_if<C>(&cas); }
    /// The cycle of work or suspension, the cycle a pause follows; nothing without a session.
    std::optional<int> cycle() const;

    /// "travail(cycle: 2)", "pause(longue, apresCycle: 4)", "aucuneSeance".
    std::string description() const;

    friend bool operator==(const Etat&, const Etat&) = default;
};

std::ostream& operator<<(std::ostream& os, const Etat& etat);

} // namespace Seance
