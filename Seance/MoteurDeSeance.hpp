#pragma once

#include "Fondation/Instant.hpp"
#include "Fondation/Planificateur.hpp"
#include "Fondation/Signal.hpp"
#include "Fondation/Uuid.hpp"
#include "Seance/Abonnement.hpp"
#include "Seance/Bilan.hpp"
#include "Seance/Calendrier.hpp"
#include "Seance/Etat.hpp"
#include "Seance/Evenement.hpp"
#include "Seance/FinDeSeance.hpp"
#include "Seance/FluxEvenements.hpp"
#include "Seance/Horloge.hpp"
#include "Seance/Instantane.hpp"
#include "Seance/Journal.hpp"
#include "Seance/ModeDeSeance.hpp"
#include "Seance/Pensee.hpp"
#include "Seance/RaisonAbsence.hpp"
#include "Seance/ReglagesDuMoteur.hpp"
#include "Seance/SeanceEnCours.hpp"

#include <filesystem>
#include <functional>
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
/// journal. It never ends a session by itself. Every change is announced to the subscribers, synchronously,
/// after the file was written. Time comes only from the injected clock.
///
/// Main thread only (the thread that built it): a delivery from any other thread aborts the program.
class MoteurDeSeance
{
public:
    /// Builds its own journal on `dossier` (same clock, the hour clamped to 0...23, the current day loaded),
    /// then restores the running session as the other constructor does.
    MoteurDeSeance(std::filesystem::path dossier, std::shared_ptr<Horloge> horloge, int heureDeBascule,
                   double seuilFauxDepart, double seuilDecrochageProlonge,
                   Calendrier calendrier = Calendrier::utilisateur());
    /// Takes a ready journal and restores the session of its running-session file, if any. Runs no tick and
    /// emits nothing: a restored session is simply there.
    MoteurDeSeance(std::unique_ptr<Journal> journal, std::shared_ptr<Horloge> horloge, double seuilFauxDepart,
                   double seuilDecrochageProlonge);
    ~MoteurDeSeance();
    MoteurDeSeance(const MoteurDeSeance&) = delete;
    MoteurDeSeance& operator=(const MoteurDeSeance&) = delete;

    // -- Readings -------------------------------------------------------------------------------------------

    Journal& journal() { return *journal_; }
    const Journal& journal() const { return *journal_; }
    const ReglagesDuMoteur& reglages() const { return reglages_; }
    const std::shared_ptr<Horloge>& horloge() const { return horloge_; }

    /// The summary of the last session ended as finished or unfinished since construction.
    const std::optional<Bilan>& dernierBilan() const { return dernierBilan_.valeur(); }
    Fondation::Signal<const std::optional<Bilan>&>& changementDernierBilan() { return dernierBilan_.changement; }
    /// The running record, for reading only.
    const std::optional<SeanceEnCours>& seance() const { return seance_.valeur(); }
    Fondation::Signal<const std::optional<SeanceEnCours>&>& changementSeance() { return seance_.changement; }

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
    /// The next instant at which the tick will have something to do (at the latest, the next day's start).
    Fondation::Instant prochaineEcheance() const;
    /// The follow loop, run on `planificateur`: tick, then sleep until the next deadline (between 0.05 s and
    /// 15 s of the scheduler's time), again and again. Cancelling the returned task stops it; it also stops
    /// once the engine is gone. The first tick comes at the scheduler's next opportunity.
    Fondation::Tache surveiller(Fondation::Planificateur& planificateur);
    /// The loop's sleep for a deadline `d` seconds away.
    static double delaiDeSurveillance(double d);

    static constexpr double delaiMinimal = 0.05;
    static constexpr double delaiMaximal = 15;

    // -- Events ---------------------------------------------------------------------------------------------

    /// Registers a callback for every event from the next one on. The token's `annuler()` removes it;
    /// releasing the token does not.
    Abonnement abonner(std::function<void(const Evenement&)> rappel);
    /// A stream of every event from now on. Its end removes its subscriber at `planificateur`'s next turn
    /// (which must outlive the stream).
    FluxEvenements evenements(Fondation::Planificateur& planificateur);
    /// Callbacks and streams currently subscribed.
    std::size_t nombreDAbonnes() const;

private:
    struct Vie;

    // The change step: tick, then `appliquer`.
    template <class Etape> auto modifier(Etape etape);
    // Fails without a session; applies `etape` to a copy at now; stores and writes the copy when it differs.
    template <class Etape> auto appliquer(Etape etape);
    void ecrireSeanceEnCours();
    void emettre(const Evenement& evenement);
    void verifierFilPrincipal() const;
    Fondation::Instant maintenant() const { return horloge_->maintenant(); }

    std::unique_ptr<Journal> journal_;
    ReglagesDuMoteur reglages_;
    Fondation::Observable<std::optional<Bilan>> dernierBilan_;
    Fondation::Observable<std::optional<SeanceEnCours>> seance_;
    std::shared_ptr<Horloge> horloge_;
    // The subscribers live here, with a pointer back to the engine, so that tokens, streams and the follow
    // loop hold the engine weakly.
    std::shared_ptr<Vie> vie_;
    std::thread::id filPrincipal_;
};

} // namespace Seance
