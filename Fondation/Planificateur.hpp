#pragma once

#include "Fondation/Vie.hpp"

#include <atomic>
#include <functional>
#include <memory>

namespace Fondation {

/// The handle of a scheduled piece of work. Copies share the same work; `annuler` on any of them stops it
/// from running if it has not run yet (and stops every later turn of a repeating timer).
/// Dropping the handle does not cancel anything.
class Tache
{
public:
    Tache() = default;

    void annuler() const
    {
        if (etat_) etat_->annulee = true;
    }
    bool estAnnulee() const { return etat_ && etat_->annulee; }
    /// True for a handle returned by a scheduler and not cancelled.
    bool estValide() const { return etat_ && !etat_->annulee; }

    /// For schedulers: a fresh handle, and whether its work may still run.
    static Tache nouvelle() { return Tache(std::make_shared<Etat>()); }

private:
    struct Etat
    {
        std::atomic<bool> annulee{false};
    };
    explicit Tache(std::shared_ptr<Etat> etat) : etat_(std::move(etat)) {}
    std::shared_ptr<Etat> etat_;
};

/// Every delay, repeating timer and "next turn" of the main thread goes through this interface, so that tests
/// drive time by hand (`PlanificateurManuel`) and the application uses its event loop. It runs work when it
/// falls due but is no clock: code that needs the time reads a `Horloge`.
///
/// All work runs on the main thread. `prochainTour` may be called from any thread (it is how background work
/// hands its result back); the other operations belong to the main thread.
class Planificateur
{
public:
    virtual ~Planificateur() = default;

    /// Runs `fonction` once, `secondes` from now (a delay of 0 or less: as soon as possible, after the current
    /// work), unless the returned handle was cancelled by then.
    virtual Tache apres(double secondes, std::function<void()> fonction) = 0;

    /// Runs `fonction` on the main thread at its next turn. Safe to call from any thread.
    virtual void prochainTour(std::function<void()> fonction) = 0;

    /// A witness of the scheduler's life, for background threads that may outlive it: they post through
    /// `temoin().pendant([&] { planificateur.prochainTour(...); })`, which does nothing once the scheduler is
    /// gone, and which its destruction waits for.
    Vie::Temoin temoin() const { return vie_.temoin(); }

    /// Runs `fonction` every `intervalle` seconds, the first time one interval from now, until the handle is
    /// cancelled (also from inside `fonction`). By default each turn schedules the next one with `apres` once it
    /// has run; a scheduler with timers of its own may keep one repeating timer instead.
    virtual Tache repeter(double intervalle, std::function<void()> fonction);

protected:
    /// First thing in every scheduler's destructor, before its own state goes: waits for the posts in progress
    /// from other threads and refuses the later ones.
    void finirVie() { vie_.finir(); }

private:
    Vie vie_;
};

} // namespace Fondation
