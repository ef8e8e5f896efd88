#pragma once

#include "Fondation/Planificateur.hpp"
#include "Plateforme/ConnexionX11.hpp"
#include "Signaux/SourceDeSignaux.hpp"
#include "Signaux/Sources/LecteurInactivite.hpp"

#include <QDBusConnection>
#include <memory>
#include <string>
#include <vector>

namespace Signaux {

/// Seconds since the last keyboard or mouse input, polled.
///
/// The readers are asked in order, and the first that knows answers (the ones after it are not asked): on an X11
/// session, the X server (its idle alarm where it has one, else its screen saver's counter); on a Wayland session,
/// where the X server (XWayland) only sees the input of X clients and would call an active user idle, the compositor's
/// idle notifications where it offers them (KWin, the wlroots compositors), then GNOME's idle monitor. Where none
/// knows, nothing is reported.
class SourceInactivite final : public SourceDeSignaux
{
public:
    /// The desktop's readers: `sessionWayland` picks the Wayland ones; `affichageWayland` is the compositor's
    /// socket (`WAYLAND_DISPLAY`), without which its notifications are not asked for. `planificateur` times the
    /// waits after a desktop service failed; it must outlive the source.
    SourceInactivite(std::shared_ptr<Plateforme::ConnexionX11> x11, QDBusConnection busSession,
                     Fondation::Planificateur& planificateur, bool sessionWayland, std::string affichageWayland = {});
    /// Any readers, in order of preference.
    explicit SourceInactivite(std::vector<std::unique_ptr<LecteurInactivite>> lecteurs);
    ~SourceInactivite() override;

    std::vector<Releve> releves() override;

    /// True when the session looks like a Wayland one from the environment.
    static bool sessionWaylandSelonEnvironnement();

private:
    std::vector<std::unique_ptr<LecteurInactivite>> lecteurs_;
};

} // namespace Signaux
