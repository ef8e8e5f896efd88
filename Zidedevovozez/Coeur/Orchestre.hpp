#pragma once

#include "Fondation/Horloge.hpp"
#include "Fondation/Planificateur.hpp"
#include "Fondation/Signal.hpp"
#include "Fondation/Vie.hpp"
#include "Seance/Bilan.hpp"
#include "Seance/Evenement.hpp"
#include "Seance/ModeDeSeance.hpp"
#include "Seance/MoteurDeSeance.hpp"
#include "Signaux/Evenement.hpp"
#include "Signaux/Observateur.hpp"
#include "Signaux/Reglages.hpp"
#include "Signaux/SourceDeSignaux.hpp"
#include "Zidedevovozez/Coeur/Compagnon.hpp"
#include "Zidedevovozez/Coeur/Preferences.hpp"
#include "Zidedevovozez/Coeur/Respiration.hpp"
#include "Zidedevovozez/Coeur/Sonotheque.hpp"
#include "Zidedevovozez/Mascotte/Mascotte.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zidedevovozez {

/// The one object that ties a work session together: it owns the session engine, the mascot, the distraction
/// observer and the sound library, turns the interface's commands into calls on the engine, and reacts to the
/// engine's and the observer's events (the mascot's moods, the sounds' pauses and fades, the breathing card, the
/// summary to show, the start and end of the session's companions).
///
/// Its four observable fields (`bilanAMontrer`, `fauxDepart`, `penseesDuFauxDepart`, `erreur`) tell their
/// receivers of real changes only. No command reports a failure to its caller: a refused start sets `erreur`,
/// every other refusal is dropped. Its reactions never throw.
///
/// Main thread only. Every callback it hands out (to the engine, the observer, the sound library, the neighbour
/// services and the scheduler) holds it through its liveness token and does nothing once it is gone. The
/// preferences and the scheduler must outlive it.
class Orchestre
{
public:
    /// Runs the user's shortcut of that name.
    using LanceurDeRaccourci = std::function<void(std::string_view nom)>;

    /// What the coordinator is built on. `partage` gives the application's real parts; a test gives its own.
    struct Parties
    {
        /// The journal's folder (the engine's journal makes what it needs in it).
        std::filesystem::path dossierJournal;
        /// The engine's clock; none: the system's.
        std::shared_ptr<Fondation::Horloge> horloge;
        /// The system's own clock, also when the engine runs on another: the observer measures on its monotonic
        /// reading (the uptime), an inactivity's start is dated on its date, and the mascot reads it until its
        /// first frame. None: the system's.
        std::shared_ptr<Fondation::Horloge> horlogeSysteme;
        /// The observer's signal sources.
        std::vector<std::shared_ptr<Signaux::SourceDeSignaux>> sources;
        /// The sound library's ambiences, its mixer (none: the real-time mixer on SDL) and its loader (none: the
        /// ambience catalogue's).
        std::filesystem::path dossierSons = Sonotheque::dossierSonsParDefaut();
        Sonotheque::FabriqueMelangeur fabriqueMelangeur;
        Sonotheque::Chargeur chargeur;
        /// None: the shortcuts helper tool beside the executable (`Raccourcis`).
        LanceurDeRaccourci lancerRaccourci;
        /// None: the null companion and card of an application without windows.
        std::shared_ptr<Compagnon> compagnon;
        std::shared_ptr<Respiration> respiration;
    };

    /// The thresholds of the engine and the observer, seconds.
    static constexpr double seuilFauxDepart = 300;
    static constexpr double seuilDecrochageProlonge = 120;
    static constexpr double intervalleObservation = 1.0;
    static constexpr double tolerance = 3.0;
    static constexpr double toleranceRetour = 2.0;
    static constexpr double delaiDistractionProlongee = 120.0;
    static constexpr double seuilAssoupi = 120.0;
    static constexpr double seuilAbsent = 300.0;
    /// The application's own identity, whose use of the microphone is not a call.
    static constexpr std::string_view identiteApplication = "zidedevovozez";
    /// Delays and periods of a session's companions, seconds.
    static constexpr double delaiDemarrage = 1.5;
    static constexpr double delaiRentreeApresReprise = 0.8;
    static constexpr double periodeBattement = 0.5;
    static constexpr double fonduPause = 1.0;
    static constexpr double fonduFin = 5.0;
    static constexpr double delaiCacherApresBilan = 1.5;
    static constexpr double delaiCacherApresFauxDepart = 2.0;
    /// The first hop of a pause, after the mascot's clock.
    static constexpr double delaiPremierSautillement = 1.5;
    /// Time constant of an open-ended work phase's progress, seconds.
    static constexpr double constanteSansFin = 1800;
    /// The ripple of the mascot's body for a thought, a new sound or the end of a pause.
    static constexpr double amplitudeOndulation = 140;
    /// What a refused start shows.
    static constexpr std::string_view messageRefusDuDebut = "La séance n'a pas pu commencer.";

    /// Builds, in this order: the mascot, the sound library, the engine on `parties.dossierJournal` (restoring a
    /// session that was running when the application last stopped), the observer (stopped, with the fixed
    /// thresholds and empty lists), the callbacks, then applies the observation settings. When a session was
    /// restored, its start-up reaction is posted to the scheduler's next turn: it runs once, after this returns.
    Orchestre(Preferences& prefs, Fondation::Planificateur& planificateur, Parties parties);
    ~Orchestre();
    Orchestre(const Orchestre&) = delete;
    Orchestre& operator=(const Orchestre&) = delete;

    /// The application's one coordinator, built at the first call on `Preferences::partage(planificateur)` and
    /// `partiesReelles(planificateur)` with the companion and the breathing card given (none: the null ones), and never
    /// destroyed (later calls get it whatever they pass). Defined with `partiesReelles` in the library
    /// `CoeurBureau`, which links the desktop's signal sources.
    static Orchestre& partage(Fondation::Planificateur& planificateur, std::shared_ptr<Compagnon> compagnon = nullptr,
                              std::shared_ptr<Respiration> respiration = nullptr);
    /// The application's real parts: the journal in `dossierEssai` when set, else in the user's data folder; the
    /// engine on `horlogeEssai` when set, else on the system's clock; the desktop's default signal sources; the
    /// SDL mixer, the ambience loader and the shortcuts helper (the library's defaults); the null neighbour
    /// services until the windows provide theirs. Needs the Qt application (the sources use D-Bus);
    /// `planificateur` times the sources' waits after a desktop service failed, and must outlive them.
    static Parties partiesReelles(Fondation::Planificateur& planificateur);

    // -- Parts ------------------------------------------------------------------------------------------------

    Preferences& prefs() { return prefs_; }
    Seance::MoteurDeSeance& seance() { return seance_; }
    const Seance::MoteurDeSeance& seance() const { return seance_; }
    Mascotte& mascotte() { return mascotte_; }
    /// The companion that holds the mascot on the screen (the null one of an application without windows).
    Compagnon& compagnon() { return *compagnon_; }
    Signaux::Observateur& observateur() { return observateur_; }
    Sonotheque& sons() { return sons_; }
    /// Whether a session is followed: the follow loop and the progress timer run (from the session's start-up
    /// reaction to its end).
    bool suiviEnCours() const { return suivi_.estValide(); }

    // -- Observable state ---------------------------------------------------------------------------------------

    /// The summary of the session that just ended as finished or unfinished, shown until closed.
    const std::optional<Seance::Bilan>& bilanAMontrer() const { return bilanAMontrer_.valeur(); }
    void bilanAMontrer(std::optional<Seance::Bilan> bilan) { bilanAMontrer_.modifier(std::move(bilan)); }
    const Fondation::Signal<const std::optional<Seance::Bilan>&>& changementBilanAMontrer() const
    {
        return bilanAMontrer_.changement;
    }
    /// The last session ended as a false start.
    bool fauxDepart() const { return fauxDepart_.valeur(); }
    void fauxDepart(bool valeur) { fauxDepart_.modifier(valeur); }
    const Fondation::Signal<const bool&>& changementFauxDepart() const { return fauxDepart_.changement; }
    /// How many thoughts the last ended session held (what a false start kept among the loose thoughts).
    int penseesDuFauxDepart() const { return penseesDuFauxDepart_.valeur(); }
    void penseesDuFauxDepart(int nombre) { penseesDuFauxDepart_.modifier(nombre); }
    const Fondation::Signal<const int&>& changementPenseesDuFauxDepart() const
    {
        return penseesDuFauxDepart_.changement;
    }
    /// The last refused start, in French; nothing here clears it.
    const std::optional<std::string>& erreur() const { return erreur_.valeur(); }
    void erreur(std::optional<std::string> message) { erreur_.modifier(std::move(message)); }
    const Fondation::Signal<const std::optional<std::string>&>& changementErreur() const { return erreur_.changement; }

    // -- Commands ---------------------------------------------------------------------------------------------

    /// Starts a session with the mode of the settings and `intention` as it stands (the engine trims it). A
    /// refusal sets `erreur` and changes nothing else; a start clears `bilanAMontrer` and `fauxDepart`.
    void lancer(std::string_view intention);
    /// Ends the running session; `penseesDuFauxDepart` first takes its thought count (0 without a session).
    void terminer();
    /// Sets a thought aside, as it stands, unless it is blank; a refusal (no session) is dropped.
    void noter(std::string_view texte);
    /// Stores `ceQueJaiFait` in the shown summary's session unless it is blank, closes the summary, and hides
    /// the companion window 1.5 s later unless the mascot stays on screen.
    void fermerBilan(std::string_view ceQueJaiFait);
    /// Gives the observer the fixed thresholds with the settings' distracting applications.
    void appliquerReglagesObservation();
    /// The way of working the settings choose.
    Seance::ModeDeSeance modeDepuisPreferences() const;

    // -- Reactions ----------------------------------------------------------------------------------------------

    /// What each of the engine's events does; the engine's subscription calls it.
    void recevoirEvenementSeance(const Seance::Evenement& evenement);
    /// What each of the observer's events does while a session exists; the observer calls it.
    void recevoirEvenementSignaux(const Signaux::Evenement& evenement);
    /// A session began (`reprise` false) or was restored (`reprise` true): the mascot's set-up, then (outside the
    /// developer modes) the companion shown, the panels poured into the notch, the start-up of the observer, the
    /// sounds and the start shortcut (once, after the pour or 1.5 s at the latest; at once for a restore), the
    /// follow loop and the progress timer.
    void reactionAuDebut(bool reprise);
    /// The end of a session (nothing in the developer modes): the observer, the loops and the card stopped, the
    /// sounds faded out over 5 s unless the user listens outside sessions, and the end shortcut.
    void fin();
    /// The progress timer's tick: during work, the mascot's progress through the phase, within 0…1.
    void battement();

private:
    /// The start-up of a session's companions, once per `garde`, and only while a session exists.
    void apresDemarrage(const std::shared_ptr<bool>& garde);
    /// Mixer steps: skipped without a mixer (the mixer follows its output by itself).
    template <class Action> void avecLeMelangeur(Action&& action);
    void arreterLeSautillement();
    void lancerRaccourci(const std::string& nom);

    Preferences& prefs_;
    Fondation::Planificateur& planificateur_;
    std::shared_ptr<Fondation::Horloge> horlogeSysteme_;
    std::shared_ptr<Compagnon> compagnon_;
    std::shared_ptr<Respiration> respiration_;
    LanceurDeRaccourci lancerRaccourci_;

    Mascotte mascotte_;
    Sonotheque sons_;
    Seance::MoteurDeSeance seance_;
    Signaux::Observateur observateur_;
    /// Declared after what they connect to, so that they are cut first.
    Fondation::Connexion abonnement_;
    Fondation::Connexion abonnementSignaux_;

    Fondation::Tache suivi_;
    Fondation::Tache minuterie_;
    /// The start-up guard of the last session started; the next start consumes it.
    std::shared_ptr<bool> gardeDemarrage_;

    Fondation::Observable<std::optional<Seance::Bilan>> bilanAMontrer_;
    Fondation::Observable<bool> fauxDepart_{false};
    Fondation::Observable<int> penseesDuFauxDepart_{0};
    Fondation::Observable<std::optional<std::string>> erreur_;

    /// Declared last: it ends first, so that no callback runs into a coordinator being taken apart.
    Fondation::Vie vie_;
};

} // namespace Zidedevovozez
