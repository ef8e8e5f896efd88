/*
 * Runs delayed work and posted turns on a virtual time that moves only inside `avancer`. Delayed
 * work waits in an unsorted list and turns in a queue, both guarded with the time by one mutex.
 * That mutex is released before a callback runs, so a callback can schedule work, post turns or
 * read the time without deadlock. `avancer` drains the turns before each piece of delayed work and
 * once more after reaching its target.
 */
#include "Fondation/PlanificateurManuel.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Fondation {

double PlanificateurManuel::maintenant() const
{
    std::lock_guard verrou(verrou_);
    return maintenant_;
}

Tache PlanificateurManuel::apres(double secondes, std::function<void()> fonction)
{
    Tache tache = Tache::nouvelle();
    std::lock_guard verrou(verrou_);
    // A negative, infinite or NaN delay counts as zero: the work is due now, yet still waits for
    // `avancer` to run it.
    double delai = std::isfinite(secondes) ? std::max(secondes, 0.0) : 0.0;
    travaux_.push_back(Travail{maintenant_ + delai, prochainOrdre_++, tache, std::move(fonction)});
    return tache;
}

void PlanificateurManuel::prochainTour(std::function<void()> fonction)
{
    // Told under the lock: once a waiter sees the turn, the posting thread is done with the scheduler, which
    // may then be destroyed at once.
    std::lock_guard verrou(verrou_);
    tours_.push_back(std::move(fonction));
    tourPoste_.notify_all();
}

void PlanificateurManuel::executerTours()
{
    for (;;) {
        std::function<void()> tour;
        {
            std::lock_guard verrou(verrou_);
            if (tours_.empty()) return;
            tour = std::move(tours_.front());
            tours_.pop_front();
        }
        tour();
    }
}

void PlanificateurManuel::avancer(double secondes)
{
    double cible;
    {
        std::lock_guard verrou(verrou_);
        // The target is fixed before any callback runs, so a callback that itself advances the
        // time does not push it further.
        cible = maintenant_ + (std::isfinite(secondes) ? std::max(secondes, 0.0) : 0.0);
    }
    for (;;) {
        executerTours();
        Travail travail;
        {
            std::lock_guard verrou(verrou_);
            // Cancelled work goes before the choice, otherwise its due time could still stop the
            // clock.
            std::erase_if(travaux_, [](const Travail& t) { return t.tache.estAnnulee(); });
            auto premier = std::min_element(travaux_.begin(), travaux_.end(), [](const Travail& a, const Travail& b) {
                return a.echeance < b.echeance || (a.echeance == b.echeance && a.ordre < b.ordre);
            });
            if (premier == travaux_.end() || premier->echeance > cible) break;
            travail = std::move(*premier);
            travaux_.erase(premier);
            // The clock moves before the callback runs. With work due at 3 and 7, advancing from 0
            // by 10 stops at 3, 7, then 10.
            allerA(travail.echeance);
        }
        // Checked again because the lock was released, and another thread may have cancelled the
        // task since.
        if (!travail.tache.estAnnulee()) travail.fonction();
    }
    {
        std::lock_guard verrou(verrou_);
        allerA(cible);
    }
    executerTours();
}

void PlanificateurManuel::allerA(double instant)
{
    // Time never goes back: a nested `avancer` may already have passed `instant`. The negated test
    // also turns away NaN.
    if (!(instant > maintenant_)) return;
    if (horloge_) horloge_->avancer(instant - maintenant_);
    maintenant_ = instant;
}

bool PlanificateurManuel::attendreTour(double delaiMaximal)
{
    {
        std::unique_lock verrou(verrou_);
        auto delai = std::chrono::duration<double>(std::max(delaiMaximal, 0.0));
        if (!tourPoste_.wait_for(verrou, delai, [this] { return !tours_.empty(); })) return false;
    }
    // `executerTours` takes the same non-recursive mutex, so the wait's lock must have ended by
    // here.
    executerTours();
    return true;
}

std::size_t PlanificateurManuel::nombreEnAttente() const
{
    std::lock_guard verrou(verrou_);
    return static_cast<std::size_t>(
        std::count_if(travaux_.begin(), travaux_.end(), [](const Travail& t) { return !t.tache.estAnnulee(); }));
}

std::optional<double> PlanificateurManuel::prochaineEcheance() const
{
    std::lock_guard verrou(verrou_);
    std::optional<double> resultat;
    for (const Travail& t : travaux_)
        if (!t.tache.estAnnulee() && (!resultat || t.echeance < *resultat)) resultat = t.echeance;
    return resultat;
}

} // namespace Fondation
