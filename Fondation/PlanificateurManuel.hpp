#pragma once

#include "Fondation/HorlogeReglable.hpp"
#include "Fondation/Planificateur.hpp"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Fondation {

/// A scheduler whose time moves only when the test says so.
///
/// `avancer(secondes)` moves the virtual clock forward and runs, in order of their due time (then of their
/// scheduling), every piece of work that falls due on the way, each with the clock set to its own due time;
/// turns posted meanwhile run right after the work that posted them. Work scheduled from inside a callback for
/// a time within the advance runs in the same call.
///
/// Built on an adjustable clock, it moves that clock (date and monotonic clock) along with its own time, so that
/// each piece of work reads the clock at its due time: tests then move one time, not two (see the tests' own
/// `Essai::TempsManuel`).
class PlanificateurManuel : public Planificateur
{
public:
    explicit PlanificateurManuel(double depart = 0) : maintenant_(depart) {}
    /// A scheduler whose every move of time moves `horloge` by as much; its own time starts at 0.
    explicit PlanificateurManuel(std::shared_ptr<HorlogeReglable> horloge)
        : maintenant_(0), horloge_(std::move(horloge))
    {}
    ~PlanificateurManuel() override { finirVie(); }

    /// The scheduler's own time: seconds moved forward since it was built (plus `depart`).
    double maintenant() const;
    Tache apres(double secondes, std::function<void()> fonction) override;
    void prochainTour(std::function<void()> fonction) override;

    /// Moves the clock forward by `secondes` (0 runs what is due now and the posted turns).
    void avancer(double secondes);
    /// Runs the posted turns, including those they post in turn, without moving the clock.
    void executerTours();
    /// Waits, in real time and up to `delaiMaximal` seconds, until some turn has been posted (by a background
    /// thread), then runs the posted turns. False when nothing came in time.
    bool attendreTour(double delaiMaximal);

    /// Work scheduled with `apres` that has neither run nor been cancelled.
    std::size_t nombreEnAttente() const;
    /// Due time of the earliest pending work, if any.
    std::optional<double> prochaineEcheance() const;

private:
    struct Travail
    {
        double echeance;
        std::uint64_t ordre;
        Tache tache;
        std::function<void()> fonction;
    };

    /// Moves the scheduler's time (and the clock) forward to `instant`; under `verrou_`.
    void allerA(double instant);

    mutable std::mutex verrou_;
    std::condition_variable tourPoste_;
    double maintenant_;
    std::shared_ptr<HorlogeReglable> horloge_;
    std::uint64_t prochainOrdre_ = 0;
    std::vector<Travail> travaux_;
    std::deque<std::function<void()>> tours_;
};

} // namespace Fondation
