#pragma once

#include "Plateforme/ConnexionX11.hpp"
#include "Signaux/Sources/LecteurInactivite.hpp"

#include <memory>

namespace Signaux {

/// The MIT-SCREEN-SAVER extension's idle counter. On a Wayland session the X server (XWayland) only sees the
/// input of X clients and would call an active user idle: for X11 sessions only.
class LecteurInactiviteX11 final : public LecteurInactivite
{
public:
    explicit LecteurInactiviteX11(std::shared_ptr<Plateforme::ConnexionX11> x11) : x11_(std::move(x11)) {}

    std::optional<double> inactivite() override;

private:
    std::shared_ptr<Plateforme::ConnexionX11> x11_;
};

} // namespace Signaux
