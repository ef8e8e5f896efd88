#pragma once

#include "Plateforme/ResolveurIdentite.hpp"

#include <functional>
#include <optional>
#include <sys/types.h>

namespace Signaux {

/// One way of knowing which window has the focus: the X server's root, or the compositor of a Wayland desktop
/// (a KWin script, a GNOME Shell extension). The frontmost-application source combines them.
class LecteurPremierPlan
{
public:
    /// A window with the focus, as the reader saw it.
    struct Fenetre
    {
        /// An X11 window (seen through XWayland on a Wayland desktop): the X server names it as well.
        bool x11 = false;
        /// What the window says of its application, for the identity resolver.
        Plateforme::ResolveurIdentite::Indices indices;
        /// The process that shows it, as the desktop knows it; 0 when it does not say.
        pid_t pid = 0;
        friend bool operator==(const Fenetre&, const Fenetre&) = default;
    };
    /// The window in front; none when no window has the focus.
    using Devant = std::optional<Fenetre>;
    using Rappel = std::function<void(const Devant&)>;

    virtual ~LecteurPremierPlan() = default;

    /// Starts listening: `rappel` receives on the main thread the window in front each time the reader learns it,
    /// the first time as soon as it answers (at once, or once the desktop has answered, or never when the desktop
    /// offers nothing of the kind). Never waits for the desktop.
    virtual void demarrer(Rappel rappel) = 0;
    /// Stops listening; nothing is told afterwards. Stopping a reader that was not started does nothing.
    virtual void arreter() = 0;
    /// The window in front read now, started or not, by a reader that can ask without waiting; absent otherwise.
    virtual std::optional<Devant> lireMaintenant() { return std::nullopt; }
};

} // namespace Signaux
