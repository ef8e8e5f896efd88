#pragma once

#include "Fondation/Geometrie.hpp"
#include "Fondation/Horloge.hpp"
#include "Fondation/Planificateur.hpp"
#include "Zidedevovozez/VevedavevuzirAde/Deroulement.hpp"
#include "Zidedevovozez/VevedavevuzirAde/Scenarios.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Zidedevovozez {

/// The launch scenarios: developer runs that script the launched application from the command line as a user
/// would (opening panels, switching tabs, starting and ending sessions), report on standard error, photograph
/// the windows, and quit through the application's deferred termination, so a running session is always ended
/// and recorded. Each scenario is straight-line code whose waits leave the event loop running; several run side
/// by side, their steps interleaving at their waits. Nothing here knows Qt: the application hands the parts
/// below. Main thread only.
class EssaisDeLancement
{
public:
    /// A window whose frame-timing the scenarios measure.
    enum class Vue
    {
        /// The session panel's window.
        panneauSeance,
        /// The companion's window (the wing, or the mascot's window).
        compagnon,
    };

    /// The key window as the notebook check reports it.
    struct FenetreCle
    {
        /// The unqualified name of its type.
        std::string classe;
        Fondation::Rectangle cadre;
    };

    /// What the notebook check reads at each of its moments.
    struct EtatCarnet
    {
        /// The session panel has a window and it shows.
        bool panneauOuvert = false;
        /// The application's window that has the keyboard; none when no window of it has.
        std::optional<FenetreCle> cle;
        /// The notebook's window shows.
        bool carnetVisible = false;
        /// The application has an active window.
        bool active = false;
        /// The name of the application in front; none when there is none or it has no name.
        std::optional<std::string> devant;
    };

    /// What the scenarios act on. Every function must be set except `avancerHorloge`; each must outlive the
    /// scenarios' pending waits.
    struct Parties
    {
        /// Runs the waits.
        Fondation::Planificateur& planificateur;
        /// Its monotonic clock measures the waits and the end of a session's timing (never the session's own
        /// clock, which a scenario may move).
        const Fondation::Horloge& horloge;
        /// Writes one whole line (its line feed included) on standard error, in one write.
        std::function<void(const std::string&)> ecrire;
        /// An environment variable's value, read when needed; none when unset.
        std::function<std::optional<std::string>(const char*)> variable;

        /// Photographs the visible windows into a folder under a name.
        std::function<void(const std::filesystem::path&, const std::string&)> capturer;
        /// Asks every visible titled window to close, as its close button would.
        std::function<void()> fermerFenetresTitrees;
        std::function<void()> ouvrirPanneauSeance;
        std::function<void()> fermerPanneauSeance;
        /// The session panel window's frame; none when the panel has no window yet.
        std::function<std::optional<Fondation::Rectangle>()> cadrePanneauSeance;
        /// Posts the tab notification with `nom` as it stands.
        std::function<void(const std::string&)> choisirOnglet;
        /// Starts a frame-timing measurement of `duree` seconds named `nom` on a window (nothing without it).
        std::function<void(Vue, const std::string&, double)> mesurer;
        std::function<void()> ouvrirCarnet;
        std::function<EtatCarnet()> etatCarnet;

        /// The coordinator's start and end of a session.
        std::function<void(std::string_view)> lancer;
        std::function<void()> terminer;
        /// The coordinator's mascot.
        std::function<void(bool fort)> reveillerMascotte;
        std::function<void()> endormirMascotte;
        /// Moves the session's adjustable clock forward; none when the session runs on the system's clock.
        std::function<void(double)> avancerHorloge;

        /// The application's deferred termination.
        std::function<void()> quitter;
    };

    explicit EssaisDeLancement(Parties parties);
    EssaisDeLancement(const EssaisDeLancement&) = delete;
    EssaisDeLancement& operator=(const EssaisDeLancement&) = delete;

    /// Starts what `demandes` ask for, in this order, without waiting for any: the window check, the tab tour, the
    /// notebook check, the start loop, the end-of-session run; then, for a timed run, the session "Essai de
    /// l'app" at once, the photo run when asked, and the timed run.
    void demarrer(const ScenariosDemandes& demandes);

    // -- The scenarios -----------------------------------------------------------------------------------------

    /// 3 s, capture "1-lancement"; closes the visible titled windows; 1 s, "2-fermee"; 6 s (time to open the
    /// application again), "3-apres-clic-dock"; quits.
    Deroulement essaiFenetres(std::filesystem::path dossier);
    /// 2 s, opens the session panel, 2 s, "ouvert : <frame>"; then per tab: a 1 s measurement "vers <tab>",
    /// the switch, 1.5 s, a capture under the tab's name into "PHOTOS" when set, "onglet <tab> : <frame>";
    /// quits.
    Deroulement essaiOnglets();
    /// A session "Essai du carnet"; 2 s, the session panel, 2 s, the notebook; six state lines after waits of
    /// 0.3, 0.4, 0.3, 0.5, 0.5 and 1.0 s; ends the session, 1 s, quits.
    Deroulement essaiPensee();
    /// 2 s; three times: the session panel, 2 s, a session "Essai du lancement", 2 s, its end, 1 s; quits.
    Deroulement essaiCommencer();
    /// The moments around the end of a session, each measured for 1.2 s, the end itself timed ("terminer :
    /// … ms, tour suivant : … ms"); with "FIN" = "bilan" the session's clock first moves 360 s on, so that the
    /// session ends on a summary. Then a second session, left to the termination to end.
    Deroulement essaiFin();
    /// Waits `secondes` (nothing for 0 or less), ends the session, 3 s, quits.
    Deroulement essaiDirect(double secondes);
    /// Captures "t1s", "t6s" and "t14s" 1, 6 and 14 s after its start (each wait counted from the previous
    /// capture's end); never quits.
    Deroulement essaiPhotos(std::filesystem::path dossier);

    // -- Rules -------------------------------------------------------------------------------------------------

    /// The notebook check's waits, in order.
    static constexpr double attentesCarnet[] = {0.3, 0.4, 0.3, 0.5, 0.5, 1.0};
    /// How far "FIN" = "bilan" moves the session's clock: past the false-start threshold.
    static constexpr double avanceBilan = 360;

    /// The frame as "{{x, y}, {w, h}}", each number in its shortest form ("{{548, 482}, {416, 300}}").
    static std::string texteCadre(const Fondation::Rectangle& cadre);
    /// "après <wait> s : panneau ouvert|fermé, clé = <Classe> <frame>|aucune, carnet visible = true|false,
    /// active = true|false, devant = <name>|-" and a line feed.
    static std::string ligneCarnet(double attente, const EtatCarnet& etat);

private:
    Attente attendre(double secondes) { return {parties_.planificateur, parties_.horloge, secondes}; }
    std::string cadrePanneau() const;

    Parties parties_;
};

} // namespace Zidedevovozez
