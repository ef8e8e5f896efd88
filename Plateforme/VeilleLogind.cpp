#include "Plateforme/VeilleLogind.hpp"

#include <QObject>

namespace Plateforme {

namespace {

const QString serviceLogind = QStringLiteral("org.freedesktop.login1");
const QString cheminGestionnaire = QStringLiteral("/org/freedesktop/login1");
const QString interfaceGestionnaire = QStringLiteral("org.freedesktop.login1.Manager");

} // namespace

/// The receiver of the D-Bus signals (they need a Qt object with slots); it tells the object's signals.
class RecepteurLogind : public QObject
{
    Q_OBJECT

public:
    explicit RecepteurLogind(VeilleSysteme& veille) : veille_(veille) {}

public slots:
    void surPrepareForShutdown(bool extinction)
    {
        if (extinction) veille_.extinctionAnnoncee.emettre();
    }
    void surPrepareForSleep(bool enVeille) { veille_.veille.emettre(enVeille); }

private:
    VeilleSysteme& veille_;
};

VeilleLogind::VeilleLogind(QDBusConnection busSysteme)
    : bus_(std::move(busSysteme)), recepteur_(std::make_unique<RecepteurLogind>(*this))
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
    if (!bus_.isConnected()) return;
    bus_.disconnect(serviceLogind, cheminGestionnaire, interfaceGestionnaire, QStringLiteral("PrepareForShutdown"),
                    recepteur_.get(), SLOT(surPrepareForShutdown(bool)));
    bus_.disconnect(serviceLogind, cheminGestionnaire, interfaceGestionnaire, QStringLiteral("PrepareForSleep"),
                    recepteur_.get(), SLOT(surPrepareForSleep(bool)));
}

} // namespace Plateforme

#include "VeilleLogind.moc"
