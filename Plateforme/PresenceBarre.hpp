#pragma once

#include "Fondation/Planificateur.hpp"
#include "Fondation/Relance.hpp"
#include "Fondation/Signal.hpp"
#include "Plateforme/SuiviProprietaire.hpp"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <chrono>
#include <functional>
#include <vector>

namespace Plateforme {

/// Whether the desktop shows a tray where the application's item can go, learnt without ever waiting.
///
/// A tray of StatusNotifierItems is known by its watcher ("org.kde.StatusNotifierWatcher" on the session bus),
/// asked for "IsStatusNotifierHostRegistered" with a call that does not wait. Qt's own tray code asks that watcher
/// again with calls that do wait, on the main thread: twice when a tray icon is made, twice more when it is shown
/// (each as long as the watcher takes, 25 s for one that never answers). So the item may only be made once the
/// watcher has answered promptly: within `reponseRapide`, counted until the answer is handled on the main thread,
/// which never makes a slow watcher look prompt (a busy main thread only makes a prompt one look slow). A watcher
/// that answered late, or not at all, is asked again after a pause (`Fondation::Relance`, from `premierePause`
/// rather than its usual first wait: a shell that was busy once should not keep the item away for long), until
/// it answers promptly.
///
/// Without a watcher, or with one that no tray has joined, an X11 system tray (the older XEmbed kind, told by
/// `barreX11`) takes the item. A new owner of the watcher's name, or a tray that joins or leaves it, makes the
/// watcher asked again at once.
///
/// Nothing is asked before `demarrer()`: the application asks once its first window is painted, so that the
/// answer is timed by an idle main thread and the item made after the launch. Main thread only.
class PresenceBarre : public QObject
{
    Q_OBJECT

public:
    struct Reglages
    {
        /// An answer that took longer says Qt's calls would stall the application as long. A watcher answers in a
        /// millisecond or two; a shell hosting it, on a machine so loaded that everything crawls, in hundreds.
        std::chrono::milliseconds reponseRapide{500};
        /// The pause after the first late answer, in seconds; each further one in a row doubles it.
        double premierePause = 1;
    };

    /// `barreX11`: whether an X11 system tray is there (by default, the owner of Qt's display's
    /// "_NET_SYSTEM_TRAY_S0" selection, one round trip). Without a connected bus, only that tray counts.
    /// `planificateur` times the pauses; it must outlive this object.
    PresenceBarre(QDBusConnection bus, Fondation::Planificateur& planificateur, std::function<bool()> barreX11,
                  Reglages reglages);
    PresenceBarre(QDBusConnection bus, Fondation::Planificateur& planificateur);
    ~PresenceBarre() override;

    /// Starts asking (once; later calls do nothing).
    void demarrer();
    /// Whether an item made now is shown by the desktop, as far as known (false until an answer says so).
    bool presente() const { return presente_; }
    /// Emitted when `presente` changes.
    Fondation::Signal<bool> changement;

    /// Whether an X11 system tray owns its selection on Qt's display; false away from X11.
    static bool barreX11DeQt();

private slots:
    void hotesChanges(const QDBusMessage& message);

private:
    void demander();
    void recevoir(const QDBusMessage& reponse, std::chrono::steady_clock::duration duree);
    /// Another watcher, none, or another tray: what the last answer said no longer holds.
    void redemander();
    void definir(bool presente);

    QDBusConnection bus_;
    std::function<bool()> barreX11_;
    Reglages reglages_;
    bool presente_ = false;
    bool demarre_ = false;
    bool enAttente_ = false;
    bool branche_ = false;
    Fondation::Relance relance_;
    SuiviProprietaire veilleur_;
    std::vector<Fondation::Connexion> connexions_;
};

} // namespace Plateforme
