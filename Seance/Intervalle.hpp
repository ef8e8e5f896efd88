#pragma once

#include "Fondation/Instant.hpp"
#include "Fondation/ValeurJson.hpp"
#include "Seance/Plage.hpp"
#include "Seance/RaisonAbsence.hpp"

#include <optional>
#include <ostream>
#include <string>

namespace Seance {

/// An absence (with a `raison`) or a décrochage (with an `app`), from `debut` to `fin` (absent while open).
struct Intervalle
{
    Fondation::Instant debut;
    std::optional<Fondation::Instant> fin;
    /// Why the user is away; absences only.
    std::optional<RaisonAbsence> raison;
    /// The distracting application's name; décrochages only.
    std::optional<std::string> app;
    /// The prolonged-décrochage event was already sent for this interval.
    bool prolongementAnnonce = false;

    bool estOuvert() const { return !fin.has_value(); }
    /// Closes the interval at `a`, never before its start.
    void fermer(Fondation::Instant a) { fin = Fondation::plusTard(debut, a); }
    /// The range at `a`: from `debut` to `fin` (or `a` while open), the end raised to the start when earlier.
    Plage plage(Fondation::Instant a) const;

    /// Reads "debut" and "prolongementAnnonce" (required), "fin", "raison" and "app" (missing or null: absent);
    /// throws `Fondation::Json::ErreurJson`.
    static Intervalle depuisJson(const Fondation::Json::Valeur& v);

    friend bool operator==(const Intervalle&, const Intervalle&) = default;
};

/// Leaves "fin", "raison" and "app" out when absent.
Fondation::Json::Valeur versJson(const Intervalle& intervalle);
std::ostream& operator<<(std::ostream& os, const Intervalle& intervalle);

} // namespace Seance
