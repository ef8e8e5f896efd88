#pragma once

#include "Zidedevovozez/Coeur/Respiration.hpp"
#include "Zidedevovozez/Coeur/RespirationNulle.hpp"

namespace Zidedevovozez {

/// The breathing card the coordinator is built with, standing for the real one until the windows exist (they are
/// made after the coordinator, whose mascot they show). Before `relier` it is never shown. Main thread only.
class RespirationRelais final : public Respiration
{
public:
    /// From now on every call goes to `cible` (none: to the card that is never shown). `cible` must outlive the
    /// tie.
    void relier(Respiration* cible) { cible_ = cible; }

    void montrer(const Signaux::FicheApp& app, const std::string& intention) override
    {
        cible().montrer(app, intention);
    }
    void fermer() override { cible().fermer(); }
    const std::optional<Signaux::FicheApp>& app() const override { return cible_ ? cible_->app() : nulle_.app(); }

private:
    Respiration& cible() { return cible_ ? *cible_ : nulle_; }

    RespirationNulle nulle_;
    Respiration* cible_ = nullptr;
};

} // namespace Zidedevovozez
