#pragma once

#include "Fondation/Flux.hpp"
#include "Fondation/Horloge.hpp"
#include "Fondation/Planificateur.hpp"
#include "Fondation/Signal.hpp"
#include "Fondation/Vie.hpp"
#include "Signaux/Analyseur.hpp"
#include "Signaux/EtatDesSignaux.hpp"
#include "Signaux/Evenement.hpp"
#include "Signaux/Reglages.hpp"
#include "Signaux/SourceDeSignaux.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Signaux {

/// The front of the signals: owns the sources and one analyser, polls the polled sources on a repeating timer,
/// receives what the event-driven ones push, feeds every reading to the analyser with the current instant (the
/// clock's monotonic reading), and hands each event first to the receivers of `quandEvenement`, then to every
/// subscriber stream, event by event.
///
/// Main thread only. The scheduler must outlive the observer.
class Observateur
{
public:
    /// `intervalle`: the polling period, seconds (one that is not a finite positive number falls back to 1 s).
    /// Starts stopped, without receiver, timer or subscriber.
    Observateur(Reglages reglages, std::vector<std::shared_ptr<SourceDeSignaux>> sources,
                Fondation::Planificateur& planificateur, std::shared_ptr<Fondation::Horloge> horloge,
                double intervalle = 1.0);
    ~Observateur();
    Observateur(const Observateur&) = delete;
    Observateur& operator=(const Observateur&) = delete;

    /// Receives every event, before the subscriber streams. Receivers may connect and disconnect at any time,
    /// also from inside a call.
    Fondation::Signal<const Evenement&> quandEvenement;

    bool enMarche() const { return enMarche_; }
    double intervalle() const { return intervalle_; }

    const Reglages& reglages() const { return analyseur_.reglages(); }
    /// Replaces the analyser's settings, started or not, at the clock's current instant: the application in front
    /// is judged with the new list at once (`Analyseur::changerReglages`), and what that gives at once is
    /// broadcast while started. The analysis goes on from its current state.
    void changerReglages(Reglages reglages);
    /// Changes the settings in place (`f` receives a `Reglages&`), as `changerReglages`.
    template <class Fonction> void modifierReglages(Fonction&& f)
    {
        Reglages copie = reglages();
        std::forward<Fonction>(f)(copie);
        changerReglages(std::move(copie));
    }

    const EtatDesSignaux& etat() const { return analyseur_.etat(); }

    /// How many subscriber streams are held: a stream that ends, by either side, is let go at the next turn.
    std::size_t nombreDAbonnes() const { return abonnes_.size(); }

    /// A new subscriber stream. It receives the events of the observer while it runs; a stop ends it (what
    /// waits can still be taken); one obtained while stopped stays open for the next start. Cancelling it, or
    /// dropping it, removes the subscriber at the next turn.
    Fondation::Flux<Evenement> evenements();

    /// Starts the sources in order, polls once at once, then every `intervalle` seconds. Does nothing if started.
    /// The application in front is judged afresh from the start, as the sources tell it then: what was in front
    /// before, and a distraction the stop left in progress, are forgotten (`Analyseur::oublierPremierPlan`).
    void demarrer();
    /// Stops the timer and the sources and ends every subscriber stream. Keeps the analyser's other signals (lock,
    /// sleep, presence, camera, microphone), so a later start goes on from them. Does nothing if stopped.
    void arreter();

private:
    /// Analyses one reading at the clock's current instant and broadcasts its events.
    void recevoir(const Releve& releve);
    void relever();
    void diffuser(const std::vector<Evenement>& evenements);

    bool enMarche_ = false;
    Analyseur analyseur_;
    std::vector<std::shared_ptr<SourceDeSignaux>> sources_;
    Fondation::Planificateur& planificateur_;
    std::shared_ptr<Fondation::Horloge> horloge_;
    double intervalle_;
    Fondation::Tache minuterie_;
    std::map<std::uint64_t, Fondation::Flux<Evenement>::Emetteur> abonnes_;
    std::uint64_t prochainAbonne_ = 0;

    /// Bumped by every start and stop: a start or a poll that sees it change under its feet (a handler stopped or
    /// restarted the observer) goes no further.
    std::uint64_t generation_ = 0;
    /// Lets callbacks kept by the sources, the timer and the streams find out whether the observer still exists.
    Fondation::Vie vie_;
};

} // namespace Signaux
