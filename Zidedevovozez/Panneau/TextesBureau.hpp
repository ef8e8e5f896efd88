#pragma once

#include "Plateforme/RaccourciGlobal.hpp"

#include <optional>
#include <string>

/// What the settings say of the desktop they run on: how the notebook's hot key reaches the application, and
/// whether the windows in front can be seen. Each text is a French key looked up in the string tables, its values
/// filled in.
namespace Zidedevovozez::TextesBureau {

/// The notebook section's text: the hot key's sentence, and a note where the key does not work everywhere.
struct TexteCarnet
{
    /// "%@ de n'importe où pendant une séance : …" with the keys the desktop gave, else "Ctrl+Alt+P".
    std::string phrase;
    /// Through the desktop's service: where to change the keys. Grabbed on the X server of a Wayland desktop: it
    /// works only in front of X11 windows, and the command to bind instead. Not taken: the command to bind. Both
    /// of these begin with the line standard error prints (`Inscription::message`), the cause in it. Empty while
    /// the key works everywhere through the X server, or the desktop has not answered yet.
    std::string note;
};
TexteCarnet carnet(const Plateforme::RaccourciGlobal::Inscription& inscription, bool sessionWayland);

/// The distracting applications' note on a GNOME Wayland session while the shipped extension does not answer
/// (`repond` false): Wayland windows go unseen until it is enabled, with the command that enables it. Empty
/// elsewhere, while the answer is unknown, and once it answers.
std::string noteExtensionGnome(bool gnomeWayland, std::optional<bool> repond);

/// The distracting applications' note on a KDE Plasma Wayland session while KWin is missing or refuses the script
/// that lets the application see Wayland windows (`accepte` false): they do not count as distractions until it takes
/// it, which is asked again by itself. Empty elsewhere, while KWin has not answered, and once it took the script.
std::string noteScriptKWin(bool plasmaWayland, std::optional<bool> accepte);

} // namespace Zidedevovozez::TextesBureau
