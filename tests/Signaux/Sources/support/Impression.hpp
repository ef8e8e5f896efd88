#pragma once

#include "Signaux/Evenement.hpp"
#include "Signaux/Releve.hpp"

#include <ostream>

namespace Signaux {

/// Readings as test failures show them: "premierPlan(Notes (org.exemple.Notes))", "micro(true, {a, b})".
void PrintTo(const Releve& releve, std::ostream* flux);
/// "Notes (org.exemple.Notes)".
void PrintTo(const FicheApp& app, std::ostream* flux);
/// As the event describes itself.
void PrintTo(const Evenement& evenement, std::ostream* flux);

} // namespace Signaux
