#pragma once

#include "Fondation/Planificateur.hpp"
#include "Zidedevovozez/Coeur/Compagnon.hpp"
#include "Zidedevovozez/Coeur/CompagnonNul.hpp"

namespace Zidedevovozez {

/// The companion the coordinator is built with, standing for the real one until it exists: the windows need the
/// coordinator's mascot, so they are made after it. Before `relier` (and after `relier(nullptr)`) it acts as the
/// companion of an application without windows. Main thread only.
class CompagnonRelais final : public Compagnon
{
public:
    /// `planificateur` runs the continuations while no companion is tied; it must outlive them.
    explicit CompagnonRelais(Fondation::Planificateur& planificateur) : nul_(planificateur) {}

    /// From now on every call goes to `cible` (none: to the null companion). `cible` must outlive the tie.
    void relier(Compagnon* cible) { cible_ = cible; }

    using Compagnon::rentrerPanneaux;

    void montrer() override { cible().montrer(); }
    void cacher(double apres) override { cible().cacher(apres); }
    void actualiser() override { cible().actualiser(); }
    void quitter(Suite puis) override { cible().quitter(std::move(puis)); }
    void rentrerPanneaux(Suite puis) override { cible().rentrerPanneaux(std::move(puis)); }
    void rentrerFenetresTitrees(Suite puis) override { cible().rentrerFenetresTitrees(std::move(puis)); }
    double largeurEncoche() const override { return cible_ ? cible_->largeurEncoche() : nul_.largeurEncoche(); }

private:
    Compagnon& cible() { return cible_ ? *cible_ : nul_; }

    CompagnonNul nul_;
    Compagnon* cible_ = nullptr;
};

} // namespace Zidedevovozez
