/*
 * Spaces out retries through one pending task, whose presence is what bars a call: `echec` sets
 * it, `reprendre` clears it when the wait ends, and `succes` cancels it and restores the first
 * delay.
 */
#include "Fondation/Relance.hpp"

#include <algorithm>

namespace Fondation {

Relance::Relance(Planificateur& planificateur, std::function<void()> relancer, double premierDelai, double delaiMaximal)
    : planificateur_(planificateur), relancer_(std::move(relancer)), premierDelai_(premierDelai),
      delaiMaximal_(std::max(delaiMaximal, premierDelai)), delai_(premierDelai)
{}

Relance::~Relance()
{
    // The scheduled callback captures `this`, so it must not outlive the object.
    attente_.annuler();
}

void Relance::echec()
{
    if (!permise()) return;
    ++echecs_;
    attente_ = planificateur_.apres(delai_, [this] { reprendre(); });
    // With delays of 5 and 300, successive waits are 5, 10, 20, 40, 80, 160, then 300.
    delai_ = std::min(delai_ * 2, delaiMaximal_);
}

void Relance::succes()
{
    attente_.annuler();
    attente_ = {};
    delai_ = premierDelai_;
    echecs_ = 0;
}

void Relance::raviver()
{
    succes();
}

void Relance::reprendre()
{
    // Cleared first, so that `relancer` finds the call permitted and can report a new failure.
    attente_ = {};
    // A copy: the caller may destroy this object from inside its call.
    if (const auto relancer = relancer_) relancer();
}

} // namespace Fondation
