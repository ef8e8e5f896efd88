#pragma once

#include "Fondation/Planificateur.hpp"
#include "Zidedevovozez/Coeur/Compagnon.hpp"

namespace Zidedevovozez {

/// The companion of an application without windows: no screen has a notch, nothing is ever shown or poured, and
/// every continuation runs on the scheduler as if the animations had finished at once.
class CompagnonNul final : public Compagnon
{
public:
    /// `planificateur` runs the continuations; it must outlive every one of them.
    explicit CompagnonNul(Fondation::Planificateur& planificateur) : planificateur_(planificateur) {}

    using Compagnon::rentrerPanneaux;

    void montrer() override {}
    void cacher(double) override {}
    void actualiser() override {}
    /// No wing is out: `puis` runs at the scheduler's next turn.
    void quitter(Suite puis) override;
    /// Nothing to pour: `puis` runs a short delay from now.
    void rentrerPanneaux(Suite puis) override;
    /// Nothing to pour: `puis` runs at the scheduler's next turn.
    void rentrerFenetresTitrees(Suite puis) override;
    double largeurEncoche() const override { return 0; }

private:
    Fondation::Planificateur& planificateur_;
};

} // namespace Zidedevovozez
