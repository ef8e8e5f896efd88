#include "Sons/ChargeurAmbiances.hpp"

#include "Sons/ErreurChargement.hpp"

#include <algorithm>
#include <optional>
#include <system_error>

namespace Sons {

namespace {

CatalogueAmbiances::ResultatChargement preparerSansEchec(const DescriptionAmbiance& description)
{
    try {
        return CatalogueAmbiances::preparer(description);
    } catch (const ErreurChargement& erreur) {
        return erreur;
    } catch (...) {
        // Nothing else is expected from `preparer`; never let a loading thread take the process down.
        return ErreurChargement::illisible(description.id);
    }
}

} // namespace

ChargeurAmbiances::ChargeurAmbiances(Fondation::Planificateur& planificateur) : planificateur_(planificateur)
{}

ChargeurAmbiances::~ChargeurAmbiances()
{
    // First, so that no outcome posted from now on reaches a callback of the loader's owner.
    vie_.finir();
    std::list<Chargement> chargements;
    {
        std::lock_guard garde(verrou_);
        chargements.swap(chargements_);
    }
    for (Chargement& c : chargements)
        if (c.fil.joinable()) c.fil.join();
}

void ChargeurAmbiances::charger(DescriptionAmbiance description,
                                std::function<void(CatalogueAmbiances::ResultatChargement)> quandCharge)
{
    recolter();
    auto travail = [this, description = std::move(description), quandCharge = std::move(quandCharge),
                    vie = vie_.temoin()](Chargement* chargement) mutable {
        CatalogueAmbiances::ResultatChargement resultat = preparerSansEchec(description);
        // Marked before the outcome goes out: whoever receives it finds the load over (its thread may still be
        // posting, and a join then waits for that).
        if (chargement != nullptr) {
            std::lock_guard garde(verrou_);
            chargement->fini = true;
        }
        planificateur_.prochainTour(
            [vie, resultat = std::move(resultat), quandCharge = std::move(quandCharge)]() mutable {
                vie.pendant([&] { quandCharge(std::move(resultat)); });
            });
    };

    // Only the main thread adds, collects and joins; the loading threads only mark their end, under the lock.
    std::list<Chargement>::iterator chargement;
    {
        std::lock_guard garde(verrou_);
        chargement = chargements_.emplace(chargements_.end());
    }
    try {
        std::thread fil([travail, c = &*chargement]() mutable { travail(c); });
        std::lock_guard garde(verrou_);
        chargement->fil = std::move(fil);
    } catch (const std::system_error&) {
        // No thread to be had: the work is done here, its outcome still delivered at a turn.
        {
            std::lock_guard garde(verrou_);
            chargements_.erase(chargement);
        }
        travail(nullptr);
    }
}

void ChargeurAmbiances::recolter()
{
    std::list<Chargement> finis;
    {
        std::lock_guard garde(verrou_);
        for (auto it = chargements_.begin(); it != chargements_.end();) {
            auto suivant = std::next(it);
            if (it->fini) finis.splice(finis.end(), chargements_, it);
            it = suivant;
        }
    }
    for (Chargement& c : finis)
        if (c.fil.joinable()) c.fil.join();
}

std::size_t ChargeurAmbiances::enCours() const
{
    std::lock_guard garde(verrou_);
    return static_cast<std::size_t>(
        std::count_if(chargements_.begin(), chargements_.end(), [](const Chargement& c) { return !c.fini; }));
}

} // namespace Sons
