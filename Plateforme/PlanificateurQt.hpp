#pragma once

#include "Fondation/Planificateur.hpp"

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
    /// back). A cancelled repetition runs no more; its timer goes at its next turn.
    Fondation::Tache repeter(double intervalle, std::function<void()> fonction) override;

private:
    std::unique_ptr<QObject> contexte_;
};

} // namespace Plateforme
