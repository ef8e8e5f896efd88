#pragma once

#include "Plateforme/ConnexionX11.hpp"
#include "Signaux/SourceDeSignaux.hpp"

#include <QDBusConnection>
#include <QObject>
#include <memory>
#include <optional>

namespace Signaux {

/// Seconds since the last keyboard or mouse input, polled.
///
/// On an X11 session: the MIT-SCREEN-SAVER extension's idle counter. On a Wayland session, where the X server
/// (XWayland) only sees the input of X clients and would call an active user idle: GNOME's idle monitor on the
/// session bus, asked without waiting, each poll reporting the answer to the previous one; without that
/// service the source reports nothing.
class SourceInactivite final : public SourceDeSignaux
{
public:
    /// `sessionWayland`: the session is a Wayland one (XDG_SESSION_TYPE, WAYLAND_DISPLAY).
    SourceInactivite(std::shared_ptr<Plateforme::ConnexionX11> x11, QDBusConnection busSession, bool sessionWayland);
    ~SourceInactivite() override;

    std::vector<Releve> releves() override;

    /// True when the session looks like a Wayland one from the environment.
    static bool sessionWaylandSelonEnvironnement();

private:
    std::optional<double> inactiviteX11();
    std::optional<double> inactiviteMutter();

    std::shared_ptr<Plateforme::ConnexionX11> x11_;
    QDBusConnection bus_;
    bool sessionWayland_;
    /// The parent of the pending call's watcher: a call still pending when the source goes (its bus gone, a
    /// service that never answers) goes with it.
    std::unique_ptr<QObject> appels_ = std::make_unique<QObject>();

    // The idle monitor's answers, shared with the pending call's handler.
    struct Reponses
    {
        bool enAttente = false;
        int pollsSansDemander = 0;
        std::optional<double> derniere;
    };
    std::shared_ptr<Reponses> reponses_ = std::make_shared<Reponses>();
};

} // namespace Signaux
