#pragma once

#include <cstdlib>

namespace Essai {

/// What every GUI test program sets before its Qt application, after its home (`MaisonDuProgramme`): the variables
/// that would change what the kit shows (appearance, reduced motion, timing lines) are cleared and the session bus
/// is out of reach (an address that cannot be reached answers at once), so the desktop has no opinion.
inline void environnementSansBureau()
{
    for (const char* variable : {"APPARENCE", "REDUIRE_MOUVEMENTS", "XCTestConfigurationFilePath", "MESURE_GENIE"})
        ::unsetenv(variable);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zdz-essai-bus", 1);
}

} // namespace Essai
