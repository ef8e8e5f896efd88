#include "Plateforme/PlanificateurQt.hpp"

#include <QMetaObject>
#include <QObject>
#include <QTimer>
#include <algorithm>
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

Fondation::Tache PlanificateurQt::repeter(double intervalle, std::function<void()> fonction)
{
    Fondation::Tache tache = Fondation::Tache::nouvelle();
    auto* minuterie = new QTimer(contexte_.get()); // dies with the scheduler, or once cancelled
    minuterie->setTimerType(Qt::PreciseTimer);
    minuterie->setInterval(std::max(1, millisecondes(intervalle)));
    QObject::connect(minuterie, &QTimer::timeout, minuterie, [minuterie, tache, fonction = std::move(fonction)] {
        if (!tache.estAnnulee()) fonction();
        // Also when `fonction` cancelled it.
        if (tache.estAnnulee()) {
            minuterie->stop();
            minuterie->deleteLater();
        }
    });
    minuterie->start();
    return tache;
}

} // namespace Plateforme
