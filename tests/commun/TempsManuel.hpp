#pragma once

#include "Fondation/HorlogeReglable.hpp"
#include "Fondation/Instant.hpp"
#include "Fondation/PlanificateurManuel.hpp"

#include <memory>

namespace Essai {

/// The time of a test, in one place: an adjustable clock and a manual scheduler that moves it. Give `horloge`
/// to the code under test as its clock and `planificateur` as its scheduler; `avancer(s)` then moves the date
/// and the monotonic clock by `s` seconds and runs, in order, every piece of work that falls due on the way,
/// each with the clock at its due time.
struct TempsManuel
{
    /// 2026-12-07T09:00:00Z: a Monday morning, away from any change of hour.
    static constexpr Fondation::Instant dateParDefaut = Fondation::Instant::depuisUnix(1796634000);

    explicit TempsManuel(Fondation::Instant date = dateParDefaut, double monotone = 0)
        : horloge(std::make_shared<Fondation::HorlogeReglable>(date, monotone)), planificateur(horloge)
    {}
    TempsManuel(const TempsManuel&) = delete;
    TempsManuel& operator=(const TempsManuel&) = delete;

    /// Moves both clocks forward by `secondes` and runs what falls due (0 runs what is due now and the turns).
    void avancer(double secondes) { planificateur.avancer(secondes); }
    /// The clock's date.
    Fondation::Instant maintenant() const { return horloge->maintenant(); }
    /// The clock's monotonic reading.
    double monotone() const { return horloge->monotone(); }

    std::shared_ptr<Fondation::HorlogeReglable> horloge;
    Fondation::PlanificateurManuel planificateur;
};

} // namespace Essai
