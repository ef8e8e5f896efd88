#pragma once

#include "Fondation/Signal.hpp"
#include "Plateforme/ConnexionX11.hpp"
#include "Signaux/Sources/LecteurPremierPlan.hpp"

#include <memory>

namespace Signaux {

/// The window in front as the X server knows it: the window named by `_NET_ACTIVE_WINDOW` on the root, with the
/// process its `_NET_WM_PID` names, told at start and at every change of that property (even to the same window).
///
/// Without an X server it never answers. A window manager that does not keep `_NET_ACTIVE_WINDOW` reads as no
/// window in front; so does XWayland while a Wayland window has the focus.
class LecteurPremierPlanX11 final : public LecteurPremierPlan
{
public:
    explicit LecteurPremierPlanX11(std::shared_ptr<Plateforme::ConnexionX11> x11);
    ~LecteurPremierPlanX11() override;

    void demarrer(Rappel rappel) override;
    void arreter() override;
    std::optional<Devant> lireMaintenant() override;

private:
    void recevoir(const xcb_generic_event_t& evenement);
    /// Adds the root's property changes to what this connection already selected there.
    void ecouterLesProprietesDeLaRacine();

    std::shared_ptr<Plateforme::ConnexionX11> x11_;
    Rappel rappel_;
    Fondation::Connexion jeton_;
    xcb_atom_t atomeFenetreActive_ = XCB_ATOM_NONE;
};

} // namespace Signaux
