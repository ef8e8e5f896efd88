/*
 * Runs work on Qt's event loop: after a delay, at the next turn, or repeatedly. The timers and
 * posted calls hang on one context object, while cancelling goes through the `Tache` handed back:
 * the timer's lambda holds a copy and checks it when it fires. Repetitions also share the origin
 * taken at construction, from which their first turn is computed.
 */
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
    // Written as a negation so that NaN gives 0 too, like a negative delay.
    if (!(secondes > 0)) return 0;
    const double ms = std::ceil(secondes * 1000.0);
    // Converting a double beyond the range of int is undefined: longer delays stop at INT_MAX,
    // about 24.8 days.
    return ms >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(ms);
}

} // namespace

PlanificateurQt::PlanificateurQt() : contexte_(std::make_unique<QObject>()), origine_(std::chrono::steady_clock::now())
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

double PlanificateurQt::premierTour(double maintenant, double intervalle)
{
    if (!(intervalle > 0)) return 0;
    // With an interval of 1 s, at 3.7 the ceiling of 4.2 gives point 5, a wait of 1.3 s; at 3.2 it
    // gives point 4, a wait of 0.8 s.
    const double point = std::ceil((maintenant + intervalle / 2) / intervalle) * intervalle;
    return point - maintenant;
}

Fondation::Tache PlanificateurQt::repeter(double intervalle, std::function<void()> fonction)
{
    Fondation::Tache tache = Fondation::Tache::nouvelle();
    // At least 1 ms: a timer of period 0 would fire at every pass of the event loop.
    const int periode = std::max(1, millisecondes(intervalle));
    const double maintenant = std::chrono::duration<double>(std::chrono::steady_clock::now() - origine_).count();
    auto* minuterie = new QTimer(contexte_.get()); // dies with the scheduler, or once cancelled
    minuterie->setTimerType(Qt::PreciseTimer);
    QObject::connect(minuterie, &QTimer::timeout, minuterie,
                     [minuterie, tache, periode, fonction = std::move(fonction)] {
                         // The first turn, on the grid: the next ones one period apart.
                         if (minuterie->interval() != periode) minuterie->setInterval(periode);
                         if (!tache.estAnnulee()) fonction();
                         // Also when `fonction` cancelled it.
                         if (tache.estAnnulee()) {
                             minuterie->stop();
                             // Deletion is deferred because the timer is still emitting the signal
                             // that runs this lambda.
                             minuterie->deleteLater();
                         }
                     });
    minuterie->start(std::max(1, millisecondes(premierTour(maintenant, intervalle))));
    return tache;
}

} // namespace Plateforme
