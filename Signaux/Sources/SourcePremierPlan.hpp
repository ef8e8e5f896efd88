#pragma once

#include "Fondation/Signal.hpp"
#include "Plateforme/ConnexionX11.hpp"
#include "Plateforme/ResolveurIdentite.hpp"
#include "Signaux/SourceDeSignaux.hpp"

#include <memory>
#include <optional>

namespace Signaux {

/// The application in front: the X window named by `_NET_ACTIVE_WINDOW` on the root, pushed at start and at
/// every change of that property, with the identity the resolver gives the window.
///
/// Without an X server it reports nothing. A window manager that does not keep `_NET_ACTIVE_WINDOW` reads as
/// no application in front.
class SourcePremierPlan final : public SourceDeSignaux
{
public:
    SourcePremierPlan(std::shared_ptr<Plateforme::ConnexionX11> x11,
                      std::shared_ptr<Plateforme::ResolveurIdentite> resolveur);
    ~SourcePremierPlan() override;

    void demarrer(Rappel rappel) override;
    void arreter() override;

    /// The application in front now; absent when no window is active.
    std::optional<FicheApp> applicationActive();

private:
    void recevoir(const xcb_generic_event_t& evenement);
    /// Adds the root's property changes to what this connection already selected there.
    void ecouterLesProprietesDeLaRacine();

    std::shared_ptr<Plateforme::ConnexionX11> x11_;
    std::shared_ptr<Plateforme::ResolveurIdentite> resolveur_;
    Rappel rappel_;
    Fondation::Connexion jeton_;
    xcb_atom_t atomeFenetreActive_ = XCB_ATOM_NONE;
};

} // namespace Signaux
