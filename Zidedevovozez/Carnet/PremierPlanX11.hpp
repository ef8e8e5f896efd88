#pragma once

#include "Plateforme/ConnexionX11.hpp"
#include "Zidedevovozez/Carnet/PremierPlan.hpp"

#include <memory>

namespace Zidedevovozez {

/// The window in front on X11: the root's `_NET_ACTIVE_WINDOW`; bringing one back asks the window manager with a
/// `_NET_ACTIVE_WINDOW` message sent as a pager would (a window manager may refuse an application's request that
/// carries no recent user time, not a pager's). Without a server, no window and nothing done.
class PremierPlanX11 final : public PremierPlan
{
public:
    explicit PremierPlanX11(std::shared_ptr<Plateforme::ConnexionX11> x11) : x11_(std::move(x11)) {}

    std::optional<Fenetre> fenetreDevant() override;
    void activer(Fenetre fenetre) override;

private:
    std::shared_ptr<Plateforme::ConnexionX11> x11_;
};

} // namespace Zidedevovozez
