#pragma once

#include "Plateforme/ResolveurIdentite.hpp"

#include <QDBusConnection>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

class QObject;
class QVariant;

namespace Plateforme {

/// The GNOME Shell extension shipped with the application: on a GNOME Wayland session, the shell is the only one
/// that knows which window has the focus, and it tells no one else; the extension publishes it on the session
/// bus, on the shell's own connection. Installed with the application (in the user's or the system's extensions
/// folder), it works once enabled.
namespace ExtensionGnome {

inline constexpr const char* uuid = "fenetre-active@zidedevovozez";
inline constexpr const char* service = "org.gnome.Shell";
inline constexpr const char* chemin = "/org/zidedevovozez/FenetreActive";
inline constexpr const char* interface = "org.zidedevovozez.FenetreActive";
/// The command that enables it.
inline constexpr const char* commandeActivation = "gnome-extensions enable fenetre-active@zidedevovozez";

/// A window as the extension describes it.
struct Fenetre
{
    /// An X11 window, seen through XWayland.
    bool x11 = false;
    /// Its GTK application id or its sandbox's app id, its class (a Wayland window's app id) and its instance.
    std::string declare;
    std::string classe;
    std::string instance;
    /// Its process, where the shell says (0: unknown).
    pid_t pid = 0;
    friend bool operator==(const Fenetre&, const Fenetre&) = default;

    /// What it says of its application, for the resolver.
    ResolveurIdentite::Indices indices() const { return {declare, instance, classe}; }
};

/// The window with the focus from the extension's answer or signal (a "(bbsssu)" structure: present, X11,
/// declared id, class, instance, process; or "(bbsss)" without the process, from an extension the shell loaded
/// before an update and keeps until the next login). Absent when the value is of neither shape; `presente` false
/// gives no window.
std::optional<std::optional<Fenetre>> lireFenetreActive(const QVariant& valeur);
/// The windows of an "a(bsss)" answer; absent when the value is not of that shape.
std::optional<std::vector<Fenetre>> lireFenetres(const QVariant& valeur);

/// Asks, without waiting, whether the extension answers on `bus`; `reponse` gets the answer on the main thread,
/// unless `contexte` is gone by then.
void verifier(const QDBusConnection& bus, QObject* contexte, std::function<void(bool)> reponse);

} // namespace ExtensionGnome

} // namespace Plateforme
