#pragma once

#include "Fondation/Planificateur.hpp"
#include "Fondation/Vie.hpp"
#include "Sons/CatalogueAmbiances.hpp"
#include "Sons/DescriptionAmbiance.hpp"

#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace Sons {

/// Loads ambiences on background threads and hands each outcome to the main thread, and owns those threads.
///
/// `charger` returns at once; the load (`CatalogueAmbiances::preparer` on a copy of the description) runs on a
/// thread of its own and its outcome reaches `quandCharge` on the main thread, at a turn of the scheduler.
/// Several loads may run together; nothing cancels one once started. Destroying the loader waits for the loads
/// in flight and drops their outcomes: no callback runs once it is gone, and no thread is left behind, so the
/// owner of the loader (a sound library, a test) may go at any time. Main thread only; the scheduler must
/// outlive the loader.
class ChargeurAmbiances
{
public:
    explicit ChargeurAmbiances(Fondation::Planificateur& planificateur);
    ~ChargeurAmbiances();
    ChargeurAmbiances(const ChargeurAmbiances&) = delete;
    ChargeurAmbiances& operator=(const ChargeurAmbiances&) = delete;

    void charger(DescriptionAmbiance description,
                 std::function<void(CatalogueAmbiances::ResultatChargement)> quandCharge);

    /// Loads started and not yet finished on their thread.
    std::size_t enCours() const;

private:
    struct Chargement
    {
        std::thread fil;
        bool fini = false;
    };

    /// Joins the threads whose load is over.
    void recolter();

    Fondation::Planificateur& planificateur_;
    mutable std::mutex verrou_;
    std::list<Chargement> chargements_;
    /// Outcomes posted to the main thread are dropped once the loader is gone.
    Fondation::Vie vie_;
};

} // namespace Sons
