#pragma once

#include "Fondation/Planificateur.hpp"
#include "Fondation/Signal.hpp"
#include "Plateforme/RaccourciGlobal.hpp"

#include <functional>
#include <memory>

namespace Plateforme {

/// Control-Alt-P the way this desktop offers it: through the desktop's global shortcuts service where there is
/// one (a Wayland desktop's compositor is the only one that sees every key), else grabbed on the X server.
///
/// The service is asked first; where it is missing or gives no keys, the X server's grab is made instead (on a
/// Wayland desktop, it then works only while an X11 window has the focus, and its cause is the reason the service
/// gave). `etat` always holds where the combination stands and why, for the settings and standard error to say it.
class RaccourciGlobalDuBureau final : public RaccourciGlobal
{
public:
    using Fabrique = std::function<std::unique_ptr<RaccourciGlobal>()>;

    /// `service`: the desktop's service, tried first (null: none); `x11` makes the X server's grab.
    RaccourciGlobalDuBureau(std::unique_ptr<RaccourciGlobal> service, Fabrique x11);
    ~RaccourciGlobalDuBureau() override;

    void definirAction(std::function<void()> action) override;
    Inscription inscrire() override;

    /// Where the combination stands now.
    const Fondation::Observable<Inscription>& etat() const { return etat_; }

    /// This desktop's: on a Wayland session the Global Shortcuts portal on the session bus, then the X server
    /// (a connection of its own); on an X11 session the X server alone. Made at the first call, on `planificateur`
    /// (the main thread's, which must live as long as the process), and kept for the process (later calls get it
    /// whatever they pass); main thread only.
    static RaccourciGlobalDuBureau& partage(Fondation::Planificateur& planificateur);

    // ------------------------------------------------------------------------------------------------------
private:
    void surService(const Inscription& inscription);
    Inscription repli();
    /// `inscription` (the X server's) with, where it is the grab standing in for the service, the reason the
    /// service gave.
    Inscription avecLaCauseDuService(Inscription inscription) const;
    void changer(const Inscription& inscription);

    std::unique_ptr<RaccourciGlobal> service_;
    Fabrique fabriqueX11_;
    std::unique_ptr<RaccourciGlobal> x11_;
    std::function<void()> action_;
    Fondation::Observable<Inscription> etat_;
    bool demande_ = false;
    /// Why the service did not give the combination, the last time it said.
    Inscription::Cause causeDuService_ = Inscription::Cause::aucune;
    Fondation::Connexion ecouteService_;
    Fondation::Connexion ecouteX11_;
};

} // namespace Plateforme
