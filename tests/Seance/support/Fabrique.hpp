#pragma once

#include "Fondation/Instant.hpp"
#include "Seance/Intervalle.hpp"
#include "Seance/ModeDeSeance.hpp"
#include "Seance/SeanceEnCours.hpp"
#include "Seance/Tranche.hpp"

#include <optional>
#include <string>
#include <vector>

/// Small builders for session records in tests: instants on one fixed day, slices and intervals by their ends.
namespace Fabrique {

/// 2026-12-06 at hh:mm:ss UTC.
Fondation::Instant heure(int h, int m = 0, double s = 0);

Seance::Tranche travail(int cycle, Fondation::Instant debut, std::optional<Fondation::Instant> fin = {});
Seance::Tranche suspension(int cycle, Fondation::Instant debut, std::optional<Fondation::Instant> fin = {});
Seance::Tranche pause(Seance::PauseGenre genre, int apresCycle, Fondation::Instant debut,
                      std::optional<Fondation::Instant> fin = {});

Seance::Intervalle absence(Fondation::Instant debut, std::optional<Fondation::Instant> fin = {},
                           Seance::RaisonAbsence raison = Seance::RaisonAbsence::inactivite);
Seance::Intervalle decrochage(Fondation::Instant debut, std::optional<Fondation::Instant> fin = {},
                              std::string app = "Navigateur");

/// A record in `mode` made of `tranches` (its start is the first slice's), with the given intervals.
Seance::SeanceEnCours seance(Seance::ModeDeSeance mode, std::vector<Seance::Tranche> tranches,
                             std::vector<Seance::Intervalle> absences = {},
                             std::vector<Seance::Intervalle> decrochages = {});

/// Pomodoro with the default settings, or with `travail` seconds of work per cycle.
Seance::ModeDeSeance pomodoro(double travail = 1500);

} // namespace Fabrique
