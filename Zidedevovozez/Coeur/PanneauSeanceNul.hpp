#pragma once

#include "Fondation/Planificateur.hpp"
#include "Zidedevovozez/Coeur/PanneauSeance.hpp"

namespace Zidedevovozez {

/// The session panel of an application without windows: never visible, so closing it only runs the
/// continuation, at the scheduler's next turn.
class PanneauSeanceNul final : public PanneauSeance
{
public:
    /// `planificateur` runs the continuations; it must outlive every one of them.
    explicit PanneauSeanceNul(Fondation::Planificateur& planificateur) : planificateur_(planificateur) {}

    bool visible() const override { return false; }
    void ouvrir() override {}
    void fermer() override {}
    void fermer(Suite puis) override;

private:
    Fondation::Planificateur& planificateur_;
};

} // namespace Zidedevovozez
