#pragma once

#include "Signaux/Releve.hpp"

#include <ostream>

namespace Signaux {

/// Readings as test failures show them: "premierPlan(Notes (org.exemple.Notes))", "micro(true, {a, b})".
void PrintTo(const Releve& releve, std::ostream* flux);

} // namespace Signaux
