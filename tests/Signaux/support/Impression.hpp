#pragma once

#include "Signaux/Evenement.hpp"
#include "Signaux/Releve.hpp"

#include <ostream>

// Readable failure messages: GoogleTest finds these through the types' namespace.
namespace Signaux {

void PrintTo(const Evenement& evenement, std::ostream* flux);
void PrintTo(const Releve& releve, std::ostream* flux);

} // namespace Signaux
