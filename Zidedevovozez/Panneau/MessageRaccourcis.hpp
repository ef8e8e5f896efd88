#pragma once

#include <string>
#include <vector>

namespace Zidedevovozez {

/// What the check of the shortcuts' names says, given the names found in the shortcuts folder: "Les deux
/// raccourcis sont bien là." when both names are among them (exact equality: letter case and spaces count),
/// else the missing ones between guillemets, the start's first, in "Introuvable dans Raccourcis : %@." (the
/// shortcuts folder goes by that name).
std::string messageRaccourcis(const std::string& debut, const std::string& fin,
                              const std::vector<std::string>& trouves);

} // namespace Zidedevovozez
