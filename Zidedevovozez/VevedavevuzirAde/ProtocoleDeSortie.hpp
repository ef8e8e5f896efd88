#pragma once

#include "Fondation/Planificateur.hpp"
#include "Fondation/Vie.hpp"

#include <functional>
#include <memory>

namespace Zidedevovozez {

/// How the application ends, whatever asked it to (the panel's "Quitter", the tray's "Quitter", Ctrl+Q, SIGTERM
/// or SIGINT, the system's power-off): one deferred termination, so that a running session is ended and recorded
/// before the process goes.
///
/// A request pours the titled windows into the notch, then lets the companion retreat (the wing goes back in in
/// notch mode), and then takes the final step; a safety timer of 2.5 s takes it anyway when the animations never
/// finish. The final step runs once, whichever path comes first: it ends a running session (the coordinator
/// records it and starts the end shortcut before returning), writes again the journal's days that could not be
/// written, writes the settings still pending, and lets the process end. A request while one is pending, or after the
/// end, is ignored.
///
/// While a capture mode runs, the process ends at once and nothing is ended. Once the system has announced its
/// power-off, nothing waits: the session is ended at once.
///
/// Main thread only.
class ProtocoleDeSortie
{
public:
    using Suite = std::function<void()>;

    /// What the termination acts on. Every function must be set.
    struct Parties
    {
        /// Whether a session exists (the engine is in another state than "no session").
        std::function<bool()> enSeance;
        /// Ends and records the running session, and runs the end shortcut (the coordinator's `terminer`).
        std::function<void()> terminer;
        /// Pours every visible titled window into the notch and closes the floating session panel, then runs
        /// the continuation (the companion's `rentrerFenetresTitrees`).
        std::function<void(Suite)> rentrerFenetres;
        /// Lets the companion retreat for good, then runs the continuation (the companion's `quitter`).
        std::function<void(Suite)> retirerCompagnon;
        /// Writes the settings whose write is pending.
        std::function<void()> viderPreferences;
        /// Writes again what the journal could not write (the disk may take it now).
        std::function<void()> reessayerJournal;
        /// Lets the process end (the event loop's exit).
        std::function<void()> finir;
        /// Whether a developer capture mode runs.
        std::function<bool()> verificationEnCours;
    };

    /// Seconds after a request at which the final step runs even if the animations have not finished.
    static constexpr double delaiDeSecurite = 2.5;

    /// `planificateur` runs the safety timer; it must outlive the protocol.
    ProtocoleDeSortie(Fondation::Planificateur& planificateur, Parties parties);
    ~ProtocoleDeSortie();
    ProtocoleDeSortie(const ProtocoleDeSortie&) = delete;
    ProtocoleDeSortie& operator=(const ProtocoleDeSortie&) = delete;

    /// The system is powering off: from now on, a termination waits for nothing. Never undone.
    void annoncerExtinction() { extinction_ = true; }
    bool extinction() const { return extinction_; }

    /// A way out was taken: see the class. Never runs the final step inside the call unless nothing is to wait
    /// for (capture mode, power-off).
    void demander();

    /// A request is pending (the final step has not run yet).
    bool enAttente() const { return enAttente_; }
    /// The final step has run: the process may end.
    bool fini() const { return fini_; }

private:
    void etapeFinale(const std::shared_ptr<bool>& fait);
    void finirMaintenant(bool terminerLaSeance);

    Fondation::Planificateur& planificateur_;
    Parties parties_;
    bool extinction_ = false;
    bool enAttente_ = false;
    bool fini_ = false;
    Fondation::Tache securite_;
    Fondation::Vie vie_;
};

} // namespace Zidedevovozez
