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
            // The wish may have changed while logind was answering.
            veille_.ajuster();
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

VeilleLogind::VeilleLogind(QDBusConnection busSysteme, QString qui, QString pourquoi)
    : bus_(std::move(busSysteme)), qui_(std::move(qui)), pourquoi_(std::move(pourquoi)),
      recepteur_(std::make_unique<RecepteurLogind>(*this))
{
    if (!bus_.isConnected()) return;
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
    voulu_ = retenir;
    ajuster();
}

bool VeilleLogind::retardTenu() const
{
    return recepteur_->tenu();
}

void VeilleLogind::ajuster()
{
    if (voulu_ && !enVeille_ && !extinction_ && bus_.isConnected())
        recepteur_->prendre(bus_, qui_, pourquoi_);
    else
        recepteur_->relacher();
}

void VeilleLogind::surVeille(bool enVeille)
{
    enVeille_ = enVeille;
    veille.emettre(enVeille);
    if (enVeille) {
        // At the next turn: the other listeners of the same announcement (the session's absence) go first.
        QTimer::singleShot(0, recepteur_.get(), [this] { ajuster(); });
    } else {
        ajuster();
    }
}

void VeilleLogind::surExtinction(bool extinction)
{
    extinction_ = extinction;
    if (!extinction) {
        // Called off: the lock is taken again if it is still wanted.
        ajuster();
        return;
    }
    extinctionAnnoncee.emettre();
    QTimer::singleShot(0, recepteur_.get(), [this] { ajuster(); });
}

} // namespace Plateforme

#include "VeilleLogind.moc"
