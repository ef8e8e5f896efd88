#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace Essai {

/// What every GUI test program sets before its Qt application: the variables that would change what the kit
/// shows (appearance, reduced motion, timing lines) are cleared, the session bus is out of reach (an address that
/// cannot be reached answers at once, so the desktop has no opinion), and Qt gets a runtime folder of its own when
/// the environment gives none.
inline void environnementSansBureau()
{
    for (const char* variable : {"APPARENCE", "REDUIRE_MOUVEMENTS", "XCTestConfigurationFilePath", "MESURE_GENIE"})
        ::unsetenv(variable);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zdz-essai-bus", 1);
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
        const std::string dossier = "/tmp/zdz-essai-runtime-" + std::to_string(::getuid());
        std::filesystem::create_directories(dossier);
        std::filesystem::permissions(dossier, std::filesystem::perms::owner_all);
        ::setenv("XDG_RUNTIME_DIR", dossier.c_str(), 1);
    }
}

} // namespace Essai
