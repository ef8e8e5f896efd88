#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Essai {

/// The desktop's D-Bus services, played on a test bus from a connection of their own: logind's manager and
/// one session, the freedesktop and GNOME screen savers, GNOME's idle monitor. Each is offered on request.
class BureauFactice
{
public:
    static inline const QString cheminSession = QStringLiteral("/org/freedesktop/login1/session/_31");
    static inline const QString idSession = QStringLiteral("31");

    /// `adresse`: the test bus.
    explicit BureauFactice(const QString& adresse);
    ~BureauFactice();

    QDBusConnection& bus() { return bus_; }

    /// Takes the name org.freedesktop.login1 and answers for the manager and the session.
    bool offrirLogind();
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

private:
    class Objet;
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
};

} // namespace Essai
