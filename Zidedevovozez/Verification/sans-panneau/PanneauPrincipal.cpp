// Built while the application has no main panel yet: the modes that show it say so and write nothing.

#include "Zidedevovozez/Verification/Verification.hpp"

namespace Zidedevovozez::Verification {

FabriquePanneau fabriquePanneauPrincipal()
{
    return {};
}

} // namespace Zidedevovozez::Verification
