#pragma once

#include "Signaux/Sources/support/Processus.hpp"
#include "commun/DossierTemporaire.hpp"
#include "commun/DossiersPersonnels.hpp"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariant>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Essai {

/// A headless desktop session on Wayland, started by tests/e2e/bureaux/session-wayland.sh in a work folder of its
/// own with a throw-away home: its programs, its session and system buses (logind played by python3-dbusmock), its
/// XWayland display. The test's connections to both buses come with it. Every process of the session ends with the
/// object, and with the test program should it die first.
class SessionDeBureau
{
public:
    enum class Bureau
    {
        /// GNOME Shell with the AppIndicator extension and the extensions put in the home.
        gnome,
        /// KWin alone: its scripting, its idle notifications, its global shortcuts, the desktop portal.
        kde,
        /// KWin with kded5, the activity manager and plasmashell (the tray, the notifications): slower to start.
        plasma,
    };

    /// Why the desktop `bureau` cannot run here, in French: one of its programs, or one of the test's own
    /// `programmes`, is not installed. Nothing when it can.
    static std::optional<std::string> absent(Bureau bureau, const std::vector<std::string>& programmes = {});
    /// The session, once it serves its clients; null, with the reason in French in `erreur`, when it did not come
    /// up. `preparer` fills the throw-away home's folders before the desktop starts (its extensions, say).
    static std::unique_ptr<SessionDeBureau>
    demarrer(Bureau bureau, std::string& erreur,
             const std::function<void(const DossiersPersonnels& dossiers)>& preparer = {});
    ~SessionDeBureau();
    SessionDeBureau(const SessionDeBureau&) = delete;
    SessionDeBureau& operator=(const SessionDeBureau&) = delete;

    /// The work folder: the session's logs, and what the test keeps there.
    const std::filesystem::path& dossier() const { return dossier_.chemin(); }
    /// The session's home and XDG folders.
    const DossiersPersonnels& dossiers() const { return dossiers_; }
    /// The variables of a program of the session: its home and XDG folders, its buses, its displays.
    const std::map<std::string, std::string>& environnement() const { return environnement_; }
    /// One of them; empty when the session has none.
    std::string variable(const std::string& nom) const;

    /// Starts a program in the session, with `extras` over the session's variables; it ends with the returned
    /// object, or with the session.
    std::unique_ptr<Processus> lancer(std::vector<std::string> arguments,
                                      const std::map<std::string, std::string>& extras = {},
                                      const std::string& journal = {}) const;
    /// Runs a program of the session to its end (at most `secondes`), with `extras` and `journal` as `lancer`
    /// takes them; true when it exited with status 0.
    bool executer(std::vector<std::string> arguments, double secondes,
                  const std::map<std::string, std::string>& extras = {}, const std::string& journal = {}) const;

    /// The test's connections to the session bus and to the system bus.
    QDBusConnection& bus() { return bus_; }
    QDBusConnection& systeme() { return systeme_; }
    /// A method call on the session bus, Qt's events served meanwhile; its reply, or an error message when it failed
    /// or went unanswered for 10 s.
    QDBusMessage appeler(const QString& service, const QString& chemin, const QString& interface,
                         const QString& methode, const QVariantList& arguments = {});
    /// A property read on the session bus; invalid when it cannot be read.
    QVariant propriete(const QString& service, const QString& chemin, const QString& interface, const QString& nom);

    /// Puts the application's GNOME Shell extension where the shell looks for the user's extensions, in the
    /// session's data folder: what a GNOME session's `preparer` does, before the shell starts.
    static void installerExtensionGnome(const DossiersPersonnels& dossiers);
    /// Enables it, as `gnome-extensions enable` asks the shell, which knows its extensions a moment after it
    /// started; true once the shell said it is.
    bool activerExtensionGnome();

private:
    SessionDeBureau() = default;
    /// The session's variables with `extras` over them.
    std::map<std::string, std::string> variables(const std::map<std::string, std::string>& extras) const;
    /// Declared first, removed last: everything below lives in it.
    DossierTemporaire dossier_;
    DossiersPersonnels dossiers_;
    std::unique_ptr<Processus> script_;
    std::map<std::string, std::string> environnement_;
    QDBusConnection bus_{QString()};
    QDBusConnection systeme_{QString()};
};

} // namespace Essai
