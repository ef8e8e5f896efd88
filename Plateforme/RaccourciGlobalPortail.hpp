#pragma once

#include "Fondation/Planificateur.hpp"
#include "Fondation/Relance.hpp"
#include "Plateforme/EcouteDBus.hpp"
#include "Plateforme/RaccourciGlobal.hpp"
#include "Plateforme/SuiviProprietaire.hpp"

#include <QDBusConnection>
#include <QString>
#include <QVariantMap>
#include <chrono>
#include <memory>
#include <vector>

class QDBusMessage;

namespace Plateforme {

/// Control-Alt-P through the desktop's Global Shortcuts portal (`org.freedesktop.portal.GlobalShortcuts`): the
/// compositor itself hands the press over, whatever window has the focus, Wayland ones included.
///
/// The portal is started first where it does not run yet: a desktop still coming up (at login, on a busy machine)
/// takes seconds to start it, far longer than the portal takes to answer once it runs. A session is then opened
/// with the shortcut and the keys it would like; a desktop that binds them at once (KDE Plasma 5.27) answers with
/// the keys it gave. Otherwise the shortcut is bound with `BindShortcuts`, where the desktop may ask the user
/// first. The state is `enAttente` meanwhile, then told through `inscriptionChangee`: `inscrite` with the keys the
/// desktop shows, `refusee` when it gave none, `sansService` where there is no such portal, or it did not start. The
/// keys the user chooses later in the desktop's settings are followed. A press runs the action at the next turn of the
/// main loop; a key held down runs it once.
///
/// A portal that comes later, or restarts (losing its sessions), is asked again as soon as its name gets a new owner;
/// one that leaves takes the shortcut with it (`sansService`). A portal that did not start or did not answer in time
/// is asked again after a wait that grows with each failure (`Fondation::Relance`); one that is missing, that has no
/// global shortcuts, or that the user declined is not asked again until its name gets a new owner (declined: never,
/// so that the user is not asked twice).
class RaccourciGlobalPortail final : public RaccourciGlobal
{
public:
    /// The shortcut's identifier, its description as the desktop's settings list it, and the keys asked for, as
    /// the portal writes them.
    static constexpr const char* identifiant = "carnet";
    static constexpr const char* description = "Ouvrir le carnet de Zidedevovozez";
    static constexpr const char* touchesVoulues = "CTRL+ALT+p";
    /// How long the bus may take to start the portal: seconds at a busy login; past this, it is not coming.
    static constexpr std::chrono::seconds delaiDeDemarrage{30};
    /// How long the running portal may take to answer a call: it answers at once (its response, which may wait
    /// for the user, comes later as a signal).
    static constexpr std::chrono::milliseconds delaiDAppel{5000};

    /// `planificateur` times the waits after a failure; it must outlive this object. `jetonSession`: names the
    /// session, and so the desktop's record of the shortcut, across launches. `delaiAppel`: `delaiDAppel`, shorter
    /// in tests.
    RaccourciGlobalPortail(QDBusConnection busSession, Fondation::Planificateur& planificateur,
                           QString jetonSession = QStringLiteral("zidedevovozez"),
                           std::chrono::milliseconds delaiAppel = delaiDAppel);
    ~RaccourciGlobalPortail() override;
    RaccourciGlobalPortail(const RaccourciGlobalPortail&) = delete;
    RaccourciGlobalPortail& operator=(const RaccourciGlobalPortail&) = delete;

    void definirAction(std::function<void()> action) override;
    /// Asks the portal and answers `enAttente` (or `sansService` without a bus); once the shortcut is ours, or
    /// while the desktop has not answered, a second call asks nothing more and answers the same.
    Inscription inscrire() override;

    // ------------------------------------------------------------------------------------------------------
private:
    /// Has the bus start the portal, then opens the session.
    void demarrerPortail();
    void ouvrirSession();
    /// Calls a method of the portal that answers through a Request object; `suite` receives its response.
    void demander(const QString& methode, QList<QVariant> arguments, QVariantMap options,
                  std::function<void(uint, const QVariantMap&)> suite);
    void surReponse(const QDBusMessage& message);
    void surSession(uint code, const QVariantMap& resultats);
    void surLiaison(uint code, const QVariantMap& resultats);
    void surActivation(const QDBusMessage& message);
    void surRelachement(const QDBusMessage& message);
    void surChangement(const QDBusMessage& message);
    /// The keys the desktop gave our shortcut in a `shortcuts` list; empty when none.
    static QString touchesDans(const QVariant& raccourcis);
    void changer(Inscription inscription);
    /// A failure the portal may get over by itself (it did not start, or did not answer in time): asked again after
    /// the wait.
    void echecPassager(Inscription::Cause cause);
    /// The request on its way, its listener and what was to follow its answer, dropped.
    void oublierRequete();
    /// Forgets the answers on their way and asks again (from the start without a session); the state is told.
    void redemander();
    void surArrivee();
    void surDepart();

    QDBusConnection bus_;
    Fondation::Relance relance_;
    SuiviProprietaire portail_;
    Fondation::Connexion arrivee_;
    Fondation::Connexion depart_;
    /// Counts the attempts, so that an answer to an earlier one is told apart.
    int tentative_ = 0;
    /// The last failure is one the portal may get over by itself.
    bool passager_ = false;
    QString jeton_;
    std::chrono::milliseconds delaiAppel_;
    std::function<void()> action_;
    Inscription inscription_;
    QString session_;
    int demandes_ = 0;
    /// The response awaited: where it comes, and what follows it.
    QString requeteEnCours_;
    std::unique_ptr<EcouteDBus> reponse_;
    std::function<void(uint, const QVariantMap&)> suite_;
    std::vector<std::unique_ptr<EcouteDBus>> ecoutes_;
    bool tenue_ = false;
    std::chrono::steady_clock::time_point derniereActivation_;
    // Last: the turns posted for the action and the pending calls die with it.
    std::unique_ptr<QObject> contexte_ = std::make_unique<QObject>();
};

} // namespace Plateforme
