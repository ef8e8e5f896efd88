#pragma once

#include "Plateforme/ConnexionX11.hpp"
#include "Signaux/SourceDeSignaux.hpp"

#include <QDBusConnection>
#include <memory>
#include <string>

namespace Signaux {

class RecepteurVerrouillage;

/// Screen lock, session switch, display sleep and system sleep.
///
/// Pushed: the lock, from logind's session of this process on the system bus (`LockedHint`, `Active`, the
/// `Lock` and `Unlock` requests) combined with the screen savers' `ActiveChanged` on the session bus
/// (org.freedesktop.ScreenSaver, org.gnome.ScreenSaver), reported only when the combined value changes: a
/// session switched back to stays locked while its lock screen is up. System sleep and wake from logind's
/// `PrepareForSleep`. At start, the current lock and sleep states are told once as soon as they are known, even
/// when nothing is locked: the observer keeps its picture across a stop, and a change it missed meanwhile
/// (unlocked or woken while stopped) would otherwise leave it blocked.
///
/// Polled: the displays' sleep, from the X server's DPMS extension when it has one (there is no event to wait
/// for). Every service that is missing simply reports nothing; no call waits for an answer.
class SourceVerrouillage final : public SourceDeSignaux
{
public:
    /// `idSession`: the logind session to watch when logind does not know this process (XDG_SESSION_ID); may be
    /// empty.
    SourceVerrouillage(QDBusConnection busSysteme, QDBusConnection busSession,
                       std::shared_ptr<Plateforme::ConnexionX11> x11, std::string idSession);
    ~SourceVerrouillage() override;

    void demarrer(Rappel rappel) override;
    void arreter() override;
    std::vector<Releve> releves() override;

private:
    QDBusConnection busSysteme_;
    QDBusConnection busSession_;
    std::shared_ptr<Plateforme::ConnexionX11> x11_;
    std::string idSession_;
    std::unique_ptr<RecepteurVerrouillage> recepteur_;
};

} // namespace Signaux
