#pragma once

#include "Fondation/Flux.hpp"
#include "Fondation/Horloge.hpp"
#include "Fondation/Instant.hpp"
#include "Fondation/Planificateur.hpp"
#include "Fondation/Signal.hpp"
#include "Fondation/Uuid.hpp"
#include "Fondation/Vie.hpp"
#include "Seance/Bilan.hpp"
#include "Seance/Calendrier.hpp"
#include "Seance/Etat.hpp"
#include "Seance/Evenement.hpp"
#include "Seance/FinDeSeance.hpp"
#include "Seance/Instantane.hpp"
#include "Seance/Journal.hpp"
#include "Seance/ModeDeSeance.hpp"
#include "Seance/Pensee.hpp"
#include "Seance/RaisonAbsence.hpp"
#include "Seance/ReglagesDuMoteur.hpp"
#include "Seance/SeanceEnCours.hpp"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Seance {

/// The focus-session state machine.
///
/// Holds at most one running session, changes it through its commands, writes it to the running-session file
/// after every change so that it survives a restart, and at the end turns it into a summary for the day's
/// journal. It never ends a session by itself. Every change is stored, written, and only then announced (the
/// record's receivers first, then the events' subscribers, synchronously), so that a receiver that runs another
/// command meets an engine and a file in agreement. Time comes only from the injected clock.
///
/// Main thread only (the thread that built it): a delivery from any other thread aborts the program.
class MoteurDeSeance
{
public:
    /// Builds its own journal on `dossier` (same clock, the hour clamped to 0...23, the current day loaded),
    /// then restores the running session as the other constructor does.
    MoteurDeSeance(std::filesystem::path dossier, std::shared_ptr<Fondation::Horloge> horloge, int heureDeBascule,
                   double seuilFauxDepart, double seuilDecrochageProlonge,
                   Calendrier calendrier = Calendrier::utilisateur());
    /// Takes a ready journal and restores the session of its running-session file, if any. Runs no tick and
    /// emits nothing: a restored session is simply there.
    MoteurDeSeance(std::unique_ptr<Journal> journal, std::shared_ptr<Fondation::Horloge> horloge,
                   double seuilFauxDepart, double seuilDecrochageProlonge);
    ~MoteurDeSeance();
    MoteurDeSeance(const MoteurDeSeance&) = delete;
    MoteurDeSeance& operator=(const MoteurDeSeance&) = delete;

    // -- Readings -------------------------------------------------------------------------------------------

    /// The engine's journal, for reading and observing: it changes only through the engine's commands.
    const Journal& journal() const { return *journal_; }
    const ReglagesDuMoteur& reglages() const { return reglages_; }
    const std::shared_ptr<Fondation::Horloge>& horloge() const { return horloge_; }

    /// The summary of the last session ended as finished or unfinished since construction.
    const std::optional<Bilan>& dernierBilan() const { return dernierBilan_.valeur(); }
    const Fondation::Signal<const std::optional<Bilan>&>& changementDernierBilan() const
    {
        return dernierBilan_.changement;
    }
    /// The running record, for reading only.
    const std::optional<SeanceEnCours>& seance() const { return seance_.valeur(); }
    const Fondation::Signal<const std::optional<SeanceEnCours>&>& changementSeance() const
    {
        return seance_.changement;
    }

    /// The state of the last slice; `aucuneSeance` without a session.
    Etat etat() const;
    std::optional<std::string> intention() const;
    std::optional<ModeDeSeance> mode() const;
    std::vector<Pensee> pensees() const;
    /// The session at the clock's now; `Instantane::vide()` without a session.
    Instantane instantane() const;
    bool estAbsent() const;
    bool estDecroche() const;

    // -- Commands (each throws `ErreurDeSeance` and then changes nothing) -------------------------------------

    /// Starts a session in work cycle 1 with the trimmed intention. Fails with `seanceDejaEnCours`,
    /// `intentionVide`, `reglagesInvalides`, in that order.
    void commencer(std::string_view intention, const ModeDeSeance& mode);
    /// Work → suspension of the same cycle.
    void suspendre();
    /// Suspension → work of the same cycle; pause → work of the next cycle.
    void reprendre();
    /// Pomodoro work whose cycle's planned work is done → short or long pause.
    void commencerPause();
    /// Pomodoro work whose cycle is done, or a pause → work of the next cycle, without a pause slice.
    void sauterPause();
    /// Notes a thought (trimmed) in the running session and gives it back.
    Pensee noterPensee(std::string_view texte);
    /// Ends the session as finished, unfinished (both recorded in the day's journal) or a false start (only
    /// its thoughts are kept, among the day's loose thoughts).
    FinDeSeance terminer(std::optional<std::string_view> ceQueJaiFait = std::nullopt);
    /// Sets the line on what was done of one of today's summaries; runs no tick, emits nothing. Fails with
    /// `seanceIntrouvable`.
    void noterCeQueJaiFait(std::string_view texte, const Fondation::Uuid& pour);

    // -- Signals (never fail; false without a session or when nothing changed) -------------------------------

    /// Opens an absence that began at `depuis` (now when absent), never before the session's start nor the end
    /// of the previous absence, nor after now.
    bool signalerAbsence(std::optional<Fondation::Instant> depuis, RaisonAbsence raison);
    bool signalerRetour();
    bool signalerDecrochage(std::optional<std::string> app);
    bool signalerRetourAuTravail();

    // -- Time -----------------------------------------------------------------------------------------------

    /// Notices a new journal day, and announces once each an elapsed work cycle, an elapsed pause and a
    /// prolonged décrochage. Changes no state, never ends a session.
    void actualiser();
    /// Writes again what the journal could not write (the application calls it as it quits).
    void reessayerLesEcritures() { journal_->reessayerLesEcritures(); }
    /// The next instant at which the tick will have something to do (at the latest, the next day's start).
    Fondation::Instant prochaineEcheance() const;
    /// The follow loop, run on `planificateur`: tick, then sleep until the next deadline (between 0.05 s and
    /// 15 s), again and again. Cancelling the returned task stops it; it also stops once the engine is gone. The
    /// first tick comes at the scheduler's next opportunity.
    Fondation::Tache surveiller(Fondation::Planificateur& planificateur);
    /// The loop's sleep for a deadline `d` seconds away.
    static double delaiDeSurveillance(double d);

    static constexpr double delaiMinimal = 0.05;
    static constexpr double delaiMaximal = 15;

    // -- Events ---------------------------------------------------------------------------------------------

    /// Registers a callback for every event from the next one on, until the connection is cut or destroyed
    /// (from inside a delivery too: the callback is not called again, not even for the current event). An
    /// exception thrown by the callback is dropped: the command still completes and later subscribers still hear
    /// the event.
    [[nodiscard]] Fondation::Connexion abonner(std::function<void(const Evenement&)> rappel);
    /// A stream of every event from now on. Its end removes its subscriber at `planificateur`'s next turn
    /// (which must outlive the stream).
    Fondation::Flux<Evenement> evenements(Fondation::Planificateur& planificateur);
    /// Callbacks and streams currently subscribed.
    std::size_t nombreDAbonnes() const;

private:
    // The change step: tick, then `appliquer`.
    template <class Etape> auto modifier(Etape etape);
    // Fails without a session; applies `etape` to a copy at now; when the copy differs, stores it, writes it
    // and tells the record's receivers.
    template <class Etape> auto appliquer(Etape etape);
    // The signals' change step: as `modifier`, but without a session it changes nothing and gives the step's
    // "nothing happened" (false, or nothing).
    template <class Etape> auto signaler(Etape etape);
    // When `seance` differs from the stored record: stores it, writes it to the running-session file, then
    // tells the record's receivers. True when it differed.
    bool changerSeance(SeanceEnCours seance);
    void emettre(const Evenement& evenement);
    void verifierFilPrincipal() const;
    Fondation::Instant maintenant() const { return horloge_->maintenant(); }

    std::unique_ptr<Journal> journal_;
    ReglagesDuMoteur reglages_;
    Fondation::Observable<std::optional<Bilan>> dernierBilan_;
    Fondation::Observable<std::optional<SeanceEnCours>> seance_;
    std::shared_ptr<Fondation::Horloge> horloge_;
    Fondation::Signal<const Evenement&> evenement_;
    /// The streams' subscriptions, removed on the main thread when a stream ends.
    std::map<std::uint64_t, Fondation::Connexion> flux_;
    std::uint64_t prochainFlux_ = 0;
    std::thread::id filPrincipal_;
    /// Tells the follow loop and the streams' clean-up that the engine is gone. Last: it ends first.
    Fondation::Vie vie_;
};

} // namespace Seance
