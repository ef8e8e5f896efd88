#include "Plateforme/VeilleLogind.hpp"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QTimer>

namespace Plateforme {

namespace {

const QString serviceLogind = QStringLiteral("org.freedesktop.login1");
const QString cheminGestionnaire = QStringLiteral("/org/freedesktop/login1");
const QString interfaceGestionnaire = QStringLiteral("org.freedesktop.login1.Manager");

} // namespace

/// The receiver of the D-Bus signals (they need a Qt object with slots), and the holder of the delay lock: the
/// descriptor logind gave, or the call that asks for one.
class RecepteurLogind : public QObject
{
    Q_OBJECT

public:
    explicit RecepteurLogind(VeilleLogind& veille) : veille_(veille) {}

    bool tenu() const { return verrou_.isValid(); }

    /// Asks logind for the lock unless it is held or already asked for.
    void prendre(QDBusConnection& bus, const QString& qui, const QString& pourquoi)
    {
        if (tenu() || demande_) return;
        auto appel = QDBusMessage::createMethodCall(serviceLogind, cheminGestionnaire, interfaceGestionnaire,
                                                    QStringLiteral("Inhibit"));
        appel << QString::fromLatin1(VeilleLogind::quoiRetarder) << qui << pourquoi
              << QString::fromLatin1(VeilleLogind::modeRetard);
        demande_ = new QDBusPendingCallWatcher(bus.asyncCall(appel), this);
        connect(demande_, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* appel) {
            appel->deleteLater();
            if (appel != demande_) return;
            demande_ = nullptr;
            const QDBusPendingReply<QDBusUnixFileDescriptor> reponse = *appel;
            if (reponse.isValid()) verrou_ = reponse.value();
            veille_.surReponse(tenu());
        });
    }

    /// Closes the descriptor (the lock goes with it); a call on its way is forgotten, its lock let go on arrival.
    void relacher()
    {
        verrou_ = QDBusUnixFileDescriptor();
        if (demande_) {
            disconnect(demande_, nullptr, this, nullptr);
            connect(demande_, &QDBusPendingCallWatcher::finished, demande_, &QObject::deleteLater);
            demande_ = nullptr;
        }
    }

public slots:
    void surPrepareForShutdown(bool extinction) { veille_.surExtinction(extinction); }
    void surPrepareForSleep(bool enVeille) { veille_.surVeille(enVeille); }

private:
    VeilleLogind& veille_;
    QDBusUnixFileDescriptor verrou_;
    QDBusPendingCallWatcher* demande_ = nullptr;
};

VeilleLogind::VeilleLogind(QDBusConnection busSysteme, Fondation::Planificateur& planificateur, QString qui,
                           QString pourquoi)
    : bus_(std::move(busSysteme)), qui_(std::move(qui)), pourquoi_(std::move(pourquoi)),
      recepteur_(std::make_unique<RecepteurLogind>(*this)), relance_(planificateur, [this] { ajuster(); }),
      logind_(bus_, serviceLogind)
{
    if (!bus_.isConnected()) return;
    // A logind that starts or restarts is asked at once, whatever it answered before.
    arrivee_ = logind_.arrivee.connecter([this] {
        relance_.raviver();
        ajuster();
    });
    // Its locks went with it; the next one is asked of the logind that comes.
    depart_ = logind_.depart.connecter([this] { recepteur_->relacher(); });
    // Subscribed with logind's name: the bus then hands over only the signals its owner sends.
    const bool extinction =
        bus_.connect(serviceLogind, cheminGestionnaire, interfaceGestionnaire, QStringLiteral("PrepareForShutdown"),
                     recepteur_.get(), SLOT(surPrepareForShutdown(bool)));
    const bool sommeil =
        bus_.connect(serviceLogind, cheminGestionnaire, interfaceGestionnaire, QStringLiteral("PrepareForSleep"),
                     recepteur_.get(), SLOT(surPrepareForSleep(bool)));
    branchee_ = extinction && sommeil;
}

VeilleLogind::~VeilleLogind()
{
    recepteur_->relacher();
    if (!bus_.isConnected()) return;
    bus_.disconnect(serviceLogind, cheminGestionnaire, interfaceGestionnaire, QStringLiteral("PrepareForShutdown"),
                    recepteur_.get(), SLOT(surPrepareForShutdown(bool)));
    bus_.disconnect(serviceLogind, cheminGestionnaire, interfaceGestionnaire, QStringLiteral("PrepareForSleep"),
                    recepteur_.get(), SLOT(surPrepareForSleep(bool)));
}

void VeilleLogind::retenir(bool retenir)
{
    // A new session is a fresh reason to ask a logind that refused the last one.
    if (retenir && !voulu_) relance_.raviver();
    voulu_ = retenir;
    ajuster();
}

bool VeilleLogind::retardTenu() const
{
    return recepteur_->tenu();
}

void VeilleLogind::ajuster()
{
    if (!voulu_ || enVeille_ || extinction_ || !bus_.isConnected()) {
        recepteur_->relacher();
        return;
    }
    // After a refusal, not before the wait is over: a logind that is missing or says no would otherwise be asked
    // again as soon as it answers, thousands of times a second.
    if (relance_.permise()) recepteur_->prendre(bus_, qui_, pourquoi_);
}

void VeilleLogind::surReponse(bool tenu)
{
    if (tenu)
        relance_.succes();
    else
        relance_.echec();
    // The wish may have changed while logind was answering.
    ajuster();
}

void VeilleLogind::surVeille(bool enVeille)
{
    enVeille_ = enVeille;
    veille.emettre(enVeille);
    if (enVeille) {
        // At the next turn: the other listeners of the same announcement (the session's absence) go first.
        QTimer::singleShot(0, recepteur_.get(), [this] { ajuster(); });
    } else {
        // Waking is a fresh reason to ask, whatever logind said before the sleep.
        relance_.raviver();
        ajuster();
    }
}

void VeilleLogind::surExtinction(bool extinction)
{
    extinction_ = extinction;
    if (!extinction) {
        // Called off: the lock is taken again if it is still wanted, as on waking.
        relance_.raviver();
        ajuster();
        return;
    }
    extinctionAnnoncee.emettre();
    QTimer::singleShot(0, recepteur_.get(), [this] { ajuster(); });
}

} // namespace Plateforme

#include "VeilleLogind.moc"
