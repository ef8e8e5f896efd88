#include "Fondation/Planificateur.hpp"

namespace Fondation {

namespace {

void planifierTour(Planificateur& planificateur, Tache tache, double intervalle,
                   std::shared_ptr<std::function<void()>> fonction)
{
    planificateur.apres(intervalle, [&planificateur, tache, intervalle, fonction] {
        if (tache.estAnnulee()) return;
        (*fonction)();
        if (tache.estAnnulee()) return;
        planifierTour(planificateur, tache, intervalle, fonction);
    });
}

} // namespace

Tache Planificateur::repeter(double intervalle, std::function<void()> fonction)
{
    Tache tache = Tache::nouvelle();
    planifierTour(*this, tache, intervalle, std::make_shared<std::function<void()>>(std::move(fonction)));
    return tache;
}

} // namespace Fondation
