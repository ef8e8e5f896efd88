#pragma once

#include "Fondation/Planificateur.hpp"
#include "Fondation/Relance.hpp"
#include "Plateforme/SuiviProprietaire.hpp"
#include "Plateforme/VeilleSysteme.hpp"

#include <QDBusConnection>
#include <QString>
#include <memory>

namespace Plateforme {

class RecepteurLogind;

/// The machine's power news from logind's manager on the system bus: `PrepareForShutdown(true)` announces a
/// power-off or a restart (a cancelled one, `false`, tells nothing), `PrepareForSleep` the sleep and the wake.
/// Only logind itself is heard: the same signals from another sender are ignored.
///
/// While the application asks for it (`retenir(true)`: a session runs), it also holds a logind "delay" inhibitor
/// for shutdown and sleep, so that the system waits (at most logind's delay, 5 s by default) for what must be
/// written once it has announced a power-off or a sleep. The lock is let go at the turn of the event loop after an
/// announcement (every listener has then had its say), at once when the application no longer asks for it, and
/// taken again on waking or when a power-off is called off. Logind's answers come later, on the main thread; a
/// lock that arrives when it is no longer wanted is let go at once.
///
/// Without a system bus nothing is ever told nor held, and nothing fails. A lock that cannot be had (no logind on
/// the bus, a policy that refuses it, an inactive session) is only not held: the session runs as without it, and
/// logind is asked again when its name gets a new owner, when the machine wakes, when a new session asks for the
/// lock, or else after a wait that grows with each refusal (`Fondation::Relance`), never at once.
class VeilleLogind final : public VeilleSysteme
{
public:
    /// `busSysteme`: the system bus (`QDBusConnection::systemBus()`), or a test's bus playing it. `qui` and
    /// `pourquoi` name the lock to the user (logind's lists of inhibitors, the desktop's power-off dialog).
    /// `planificateur` times the waits after a refusal; it must outlive this object.
    VeilleLogind(QDBusConnection busSysteme, Fondation::Planificateur& planificateur, QString qui = {},
                 QString pourquoi = {});
    ~VeilleLogind() override;

    /// Whether the signals are listened to (false without a bus).
    bool estBranchee() const { return branchee_; }

    /// Asks for the delay lock to be held (true) or let go (false, at once).
    void retenir(bool retenir);
    /// Whether a delay lock is held now.
    bool retardTenu() const;

    /// What logind is asked for: shutdown and sleep, delayed.
    static constexpr const char* quoiRetarder = "shutdown:sleep";
    static constexpr const char* modeRetard = "delay";

private:
    friend class RecepteurLogind;
    /// Holds or lets go of the lock as the application's wish and the machine's state ask.
    void ajuster();
    void surVeille(bool enVeille);
    void surExtinction(bool extinction);
    /// Logind's answer to the request for the lock: held, or refused.
    void surReponse(bool tenu);

    QDBusConnection bus_;
    QString qui_;
    QString pourquoi_;
    std::unique_ptr<RecepteurLogind> recepteur_;
    Fondation::Relance relance_;
    SuiviProprietaire logind_;
    Fondation::Connexion arrivee_;
    Fondation::Connexion depart_;
    bool branchee_ = false;
    bool voulu_ = false;
    bool enVeille_ = false;
    bool extinction_ = false;
};

} // namespace Plateforme
