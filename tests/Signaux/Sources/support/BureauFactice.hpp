#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Essai {

/// The desktop's D-Bus services, played on a test bus from a connection of their own: logind's manager and
/// one session, the freedesktop and GNOME screen savers, GNOME's idle monitor; KWin's scripting, the GNOME Shell
/// with the application's extension, the Global Shortcuts portal. Each is offered on request.
class BureauFactice
{
public:
    static inline const QString cheminSession = QStringLiteral("/org/freedesktop/login1/session/_31");
    static inline const QString idSession = QStringLiteral("31");

    /// `adresse`: the test bus.
    explicit BureauFactice(const QString& adresse);
    ~BureauFactice();

    QDBusConnection& bus() { return bus_; }

    /// A service offered here leaves the bus (its name is freed), as when it quits or dies, and comes back (takes
    /// the name again, its objects as they were).
    bool retirer(const QString& service);
    bool rendre(const QString& service);

    /// Takes the name org.freedesktop.login1 and answers for the manager and the session.
    bool offrirLogind();
    /// How logind answers `Inhibit`: with a lock (a descriptor of its own, closed at once on its side), or refused
    /// as a policy or an inactive session refuses it.
    std::atomic<bool> accorderInhibition{true};
    /// How many times `Inhibit` was called.
    std::atomic<int> demandesInhibition{0};
    /// Whether GetSessionByPID knows our process (when not, only GetSession with the session's id works).
    std::atomic<bool> connaitLePid{true};
    /// How many times the session's properties were read.
    std::atomic<int> lecturesSession{0};

    /// Changes the session's property and announces it, as logind does.
    void definirVerrou(bool verrouille);
    void definirActive(bool active);
    void emettreLock();
    void emettreUnlock();
    /// Emits PrepareForSleep and keeps the manager's PreparingForSleep property in step.
    void emettrePrepareForSleep(bool enVeille);

    /// org.freedesktop.ScreenSaver on /org/freedesktop/ScreenSaver and /ScreenSaver (`gnome` false), or
    /// org.gnome.ScreenSaver on /org/gnome/ScreenSaver.
    bool offrirEconomiseur(bool gnome, bool actif = false);
    /// Changes a screen saver's state and emits ActiveChanged on `chemin` (its first path when empty).
    void activerEconomiseur(bool gnome, bool actif, const QString& chemin = {});
    std::atomic<int> lecturesEconomiseur{0};

    /// org.gnome.Mutter.IdleMonitor, answering GetIdletime with `inactiviteMs`.
    bool offrirMoniteurInactivite();
    std::atomic<quint64> inactiviteMs{0};

    // --- KWin's scripting (org.kde.KWin, /Scripting) ---

    /// Takes scripts: `loadScript` answers `idScriptKWin` (a negative one refuses), `start` reads the loaded
    /// scripts' text, `unloadScript` forgets one by name.
    bool offrirKWin();
    std::atomic<int> idScriptKWin{7};
    /// How many times `loadScript` was called.
    std::atomic<int> chargementsKWin{0};
    /// KWin restarts: it leaves the bus, forgetting every script, and comes back.
    bool redemarrerKWin();
    /// The scripts loaded and not unloaded, by name, with their text once started (empty before).
    std::map<std::string, std::string> scriptsKWin();
    /// The names asked to `unloadScript`, in order.
    std::vector<std::string> dechargementsKWin();
    /// Calls `methode` with `arguments`, from KWin's connection as its script does, on the object the started
    /// script `nom` names; false when that script is not started or names nothing.
    bool appelerDepuisKWin(const std::string& nom, const QString& methode, const QVariantList& arguments);

    // --- GNOME Shell and the application's extension ---

    /// A window as the extension describes it: X11 or not, declared id, class, instance, and its process (none:
    /// told without it, as an extension of an earlier version still loaded in the shell does).
    struct FenetreGnome
    {
        bool x11 = false;
        QString declare;
        QString classe;
        QString instance;
        std::optional<quint32> pid = 0;
    };
    /// Takes the name org.gnome.Shell; with `extension`, its object answers at once (else `activerExtension`).
    bool offrirShellGnome(bool extension);
    /// The extension's object appears (enabled after the start).
    bool activerExtensionGnome();
    /// The extension answers `Lire` that much later, as a shell busy drawing does.
    void retarderLectureGnome(std::chrono::milliseconds retard);
    /// The window with the focus changes (none: no window); the extension, when there, tells it.
    void changerFenetreGnome(std::optional<FenetreGnome> fenetre);
    /// The windows `Applications` lists.
    void definirFenetresGnome(std::vector<FenetreGnome> fenetres);

    // --- The Global Shortcuts portal ---

    enum class PortailRaccourcis
    {
        /// The keys are given when the session opens (Plasma 5.27): no `BindShortcuts`.
        touchesALOuverture,
        /// The keys are given by `BindShortcuts`.
        touchesALaLiaison,
        /// `BindShortcuts` answers without keys.
        sansTouches,
        /// `BindShortcuts` is declined by the user (response 1).
        refus,
        /// Nothing is ever answered, as a portal that hangs.
        muet,
    };
    /// org.freedesktop.portal.Desktop with org.freedesktop.portal.GlobalShortcuts, giving "Ctrl+Alt+P"; offered
    /// again, it only behaves another way from then on.
    bool offrirPortailRaccourcis(PortailRaccourcis comportement);
    /// The methods called since the last look, in order ("CreateSession", "BindShortcuts").
    std::vector<std::string> prendreAppelsPortail();
    /// The session opened last; empty before.
    QString sessionPortail();
    /// Emits Activated (or Deactivated) for a shortcut of a session.
    void activerRaccourci(const QString& session, const QString& identifiant, bool active = true);
    /// Emits ShortcutsChanged for the session with `touches` as our shortcut's keys (none: no keys).
    void changerTouchesPortail(const QString& touches);

private:
    class Objet;
    void repondrePortail(const QDBusMessage& appel, const QString& jeton, uint code, const QVariantMap& resultats);
    bool publier(const QString& chemin, std::function<bool(const QDBusMessage&)> traiter);
    void emettreSignal(const QString& chemin, const QString& interface, const QString& nom, const QVariantList& args);

    QString nom_;
    QDBusConnection bus_;
    std::vector<std::unique_ptr<Objet>> objets_;
    std::mutex verrou_;
    bool verrouille_ = false;
    bool active_ = true;
    bool economiseurs_[2] = {false, false};
    std::atomic<bool> preparationVeille_{false};
    // KWin: loaded scripts, name → path and text; the unloads; GNOME: the window in front, the extension's state.
    std::map<std::string, std::pair<std::string, std::string>> scriptsKWin_;
    std::vector<std::string> dechargementsKWin_;
    std::optional<FenetreGnome> fenetreGnome_;
    std::vector<FenetreGnome> fenetresGnome_;
    bool extensionGnome_ = false;
    std::chrono::milliseconds retardLectureGnome_{0};
    PortailRaccourcis portail_ = PortailRaccourcis::touchesALOuverture;
    bool portailOffert_ = false;
    std::vector<std::string> appelsPortail_;
    QString sessionPortail_;
};

} // namespace Essai
