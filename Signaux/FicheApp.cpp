/*
 * Formats an application's identity; an empty identifier still leaves its parentheses: "Nom ()".
 */
#include "Signaux/FicheApp.hpp"

namespace Signaux {

std::string FicheApp::description() const
{
    return nom + " (" + identifiant + ")";
}

} // namespace Signaux
