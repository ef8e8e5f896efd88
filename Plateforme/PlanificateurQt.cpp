#include "Plateforme/PlanificateurQt.hpp"

#include <QMetaObject>
#include <QObject>
#include <QTimer>
#include <climits>
#include <cmath>

namespace Plateforme {

namespace {

/// Rounded up: a timer that fires a fraction of a millisecond early would find its deadline not yet reached.
int millisecondes(double secondes)
{
    if (!(secondes > 0)) return 0;
    const double ms = std::ceil(secondes * 1000.0);
    return ms >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(ms);
}

} // namespace

PlanificateurQt::PlanificateurQt() : contexte_(std::make_unique<QObject>())
{}

PlanificateurQt::~PlanificateurQt()
{
    finirVie();
}

Fondation::Tache PlanificateurQt::apres(double secondes, std::function<void()> fonction)
{
    Fondation::Tache tache = Fondation::Tache::nouvelle();
    QTimer::singleShot(millisecondes(secondes), Qt::PreciseTimer, contexte_.get(),
                       [tache, fonction = std::move(fonction)] {
                           if (!tache.estAnnulee()) fonction();
                       });
    return tache;
}

void PlanificateurQt::prochainTour(std::function<void()> fonction)
{
    QMetaObject::invokeMethod(contexte_.get(), std::move(fonction), Qt::QueuedConnection);
}

} // namespace Plateforme
