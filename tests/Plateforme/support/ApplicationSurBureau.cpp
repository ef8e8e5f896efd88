#include "Plateforme/support/ApplicationSurBureau.hpp"

#include "Signaux/Sources/support/Processus.hpp"

namespace Essai {

std::map<std::string, std::string> environnementApplication(const std::filesystem::path& maison,
                                                            const std::string& affichage, const std::string& bus)
{
    std::filesystem::create_directories(maison / "runtime");
    std::filesystem::permissions(maison / "runtime", std::filesystem::perms::owner_all);
    return {
        {"DISPLAY", affichage},
        {"DBUS_SESSION_BUS_ADDRESS", bus},
        {"HOME", maison.string()},
        {"XDG_DATA_HOME", (maison / "donnees").string()},
        {"XDG_CONFIG_HOME", (maison / "reglages").string()},
        {"XDG_RUNTIME_DIR", (maison / "runtime").string()},
        {"QT_QPA_PLATFORM", "xcb"},
        {"SDL_AUDIODRIVER", "dummy"},
        {"WAYLAND_DISPLAY", ""},
    };
}

bool xdotool(const std::string& affichage, std::vector<std::string> arguments, double secondes)
{
    arguments.insert(arguments.begin(), "xdotool");
    return executer(arguments, {{"DISPLAY", affichage}}, secondes);
}

} // namespace Essai
