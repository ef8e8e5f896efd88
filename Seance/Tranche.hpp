#pragma once

#include "Fondation/Instant.hpp"
#include "Fondation/ValeurJson.hpp"
#include "Seance/Etat.hpp"
#include "Seance/PauseGenre.hpp"
#include "Seance/Plage.hpp"

#include <optional>
#include <ostream>
#include <string>
#include <variant>

namespace Seance {

/// One slice of a session's time: work, suspension or pause, from `debut` to `fin` (absent while it runs).
struct Tranche
{
    /// What the slice is: work in cycle n, work of cycle n suspended, or a pause taken after cycle n.
    class Genre
    {
    public:
        struct Travail
        {
            int cycle = 1;
            friend bool operator==(const Travail&, const Travail&) = default;
        };
        struct Suspension
        {
            int cycle = 1;
            friend bool operator==(const Suspension&, const Suspension&) = default;
        };
        struct Pause
        {
            PauseGenre genre = PauseGenre::courte;
            int apresCycle = 1;
            friend bool operator==(const Pause&, const Pause&) = default;
        };
        using Cas = std::variant<Travail, Suspension, Pause>;

        Cas cas = Travail{};

        static Genre travail(int cycle) { return {Travail{cycle}}; }
        static Genre suspension(int cycle) { return {Suspension{cycle}}; }
        static Genre pause(PauseGenre genre, int apresCycle) { return {Pause{genre, apresCycle}}; }

        bool estTravail() const { return std::holds_alternative<Travail>(cas); }
        bool estSuspension() const { return std::holds_alternative<Suspension>(cas); }
        bool estPause() const { return std::holds_alternative<Pause>(cas); }
        template <class C> const C* si() const { return std::get_if<C>(&cas); }
        /// The cycle of work or suspension, or the cycle a pause follows.
        int cycle() const;
        /// The engine's state for a last slice of this kind: travail, suspendue or pause.
        Etat etat() const;

        /// Reads {"travail": {"cycle": n}}, {"suspension": {"cycle": n}} or
        /// {"pause": {"_0": "courte"|"longue", "apresCycle": n}}; throws `Fondation::Json::ErreurJson`.
        static Genre depuisJson(const Fondation::Json::Valeur& v);

        /// "travail(cycle: 2)", "suspension(cycle: 2)", "pause(courte, apresCycle: 2)".
        std::string description() const;

        friend bool operator==(const Genre&, const Genre&) = default;
    };

    Genre genre;
    Fondation::Instant debut;
    std::optional<Fondation::Instant> fin;

    /// Length at `a`: `fin`, or `a` while open, minus `debut`; never negative.
    double duree(Fondation::Instant a) const;
    /// The range at `a`: from `debut` to `fin` (or `a` while open), the end raised to the start when earlier.
    Plage plage(Fondation::Instant a) const;

    /// Reads "genre" and "debut" (required) and "fin" (missing: open slice); throws `Fondation::Json::ErreurJson`.
    static Tranche depuisJson(const Fondation::Json::Valeur& v);

    friend bool operator==(const Tranche&, const Tranche&) = default;
};

Fondation::Json::Valeur versJson(const Tranche::Genre& genre);
/// Leaves "fin" out while the slice is open.
Fondation::Json::Valeur versJson(const Tranche& tranche);
std::ostream& operator<<(std::ostream& os, const Tranche::Genre& genre);
std::ostream& operator<<(std::ostream& os, const Tranche& tranche);

} // namespace Seance
