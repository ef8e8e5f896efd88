/*
 * Reports whether two required names appear in a list, gathering the absent ones into one string
 * whose emptiness picks the sentence returned.
 */
#include "Zidedevovozez/Panneau/MessageRaccourcis.hpp"

#include "Fondation/Loc.hpp"

#include <algorithm>

namespace Zidedevovozez {

std::string messageRaccourcis(const std::string& debut, const std::string& fin, const std::vector<std::string>& trouves)
{
    namespace Loc = Fondation::Loc;
    std::string manquants;
    // The fixed order puts debut first; if both names are equal and absent, the name is listed
    // twice.
    for (const std::string* nom : {&debut, &fin}) {
        if (std::find(trouves.begin(), trouves.end(), *nom) != trouves.end()) continue;
        if (!manquants.empty()) manquants += ", ";
        // Nom d'un raccourci, entre guillemets.
        manquants += Loc::texte("« %@ »", {*nom});
    }
    if (manquants.empty()) return Loc::texte("Les deux raccourcis sont bien là.");
    return Loc::texte("Introuvable dans Raccourcis : %@.", {manquants});
}

} // namespace Zidedevovozez
