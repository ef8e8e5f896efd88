/*
 * Builds the environment for the application under test and runs xdotool against one X display as
 * separate processes. The display is passed explicitly to each function, so several desktops can
 * run side by side.
 */
#include "Plateforme/support/ApplicationSurBureau.hpp"

#include "Signaux/Sources/support/Processus.hpp"

namespace Essai {

std::map<std::string, std::string> environnementApplication(const std::filesystem::path& maison,
                                                            const std::string& affichage, const std::string& bus)
{
    auto environnement = DossiersPersonnels::dans(maison).variables();
    // insert keeps an entry whose key is already present, so a name set by variables() wins over
    // the one given here.
    environnement.insert({
        {"DISPLAY", affichage},
        {"DBUS_SESSION_BUS_ADDRESS", bus},
        {"QT_QPA_PLATFORM", "xcb"},
        {"SDL_AUDIODRIVER", "dummy"},
        {"WAYLAND_DISPLAY", ""},
    });
    return environnement;
}

bool xdotool(const std::string& affichage, std::vector<std::string> arguments, double secondes)
{
    arguments.insert(arguments.begin(), "xdotool");
    return executer(arguments, {{"DISPLAY", affichage}}, secondes);
}

std::optional<std::string> fenetreAuClavier(const std::string& affichage)
{
    Processus focus({"xdotool", "getwindowfocus"}, {{"DISPLAY", affichage}});
    return focus.lireLigne(5);
}

} // namespace Essai
