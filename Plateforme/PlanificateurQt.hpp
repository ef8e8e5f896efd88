#pragma once

#include "Fondation/Planificateur.hpp"

#include <chrono>
#include <memory>

class QObject;

namespace Plateforme {

/// The application's scheduler: Qt's event loop of the thread that builds it (the main thread).
///
/// Delays are precise timers; every piece of work is tied to a context object owned by the scheduler, so work
/// still pending when the scheduler is destroyed never runs. A repetition is one repeating timer: its turns
/// allocate nothing and arm no timer again (the application's twice-a-second beat and once-a-second polls run
/// for whole sessions).
class PlanificateurQt final : public Fondation::Planificateur
{
public:
    PlanificateurQt();
    ~PlanificateurQt() override;
    PlanificateurQt(const PlanificateurQt&) = delete;
    PlanificateurQt& operator=(const PlanificateurQt&) = delete;

    Fondation::Tache apres(double secondes, std::function<void()> fonction) override;
    /// Safe from any thread: the work is posted to the scheduler's thread.
    void prochainTour(std::function<void()> fonction) override;
    /// Each turn is due one interval after the previous one was due (a late turn does not push the later ones
    /// back). The turns fall on a grid of their interval counted from the scheduler's creation, the first at the
    /// point of the grid nearest one interval from now (`premierTour`): repetitions whose intervals are multiples
    /// of one another then wake the process together (the beat every 0.5 s and the polls every second: twice a
    /// second instead of three times). A cancelled repetition runs no more; its timer goes at its next turn.
    Fondation::Tache repeter(double intervalle, std::function<void()> fonction) override;

    /// Seconds from `maintenant` (seconds since the grid's origin) to a repetition's first turn: to the multiple
    /// of `intervalle` nearest `maintenant + intervalle`, at least half an interval away.
    static double premierTour(double maintenant, double intervalle);

private:
    std::unique_ptr<QObject> contexte_;
    /// The grid's origin, on the monotonic clock.
    std::chrono::steady_clock::time_point origine_;
};

} // namespace Plateforme
