#include "Signaux/Sources/LecteurInactiviteMutter.hpp"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace Signaux {

namespace {

const QString serviceMutter = QStringLiteral("org.gnome.Mutter.IdleMonitor");
const QString cheminMutter = QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core");
const QString interfaceMutter = QStringLiteral("org.gnome.Mutter.IdleMonitor");
// The shell answers at once when idle, in seconds when it draws for a busy machine: waited for as long as the bus's
// own default (one call at a time, each poll giving the answer to the one before), since a call that gives up counts
// as a failure and waits out the backoff.
constexpr int delaiAppelMs = 25000;

} // namespace

LecteurInactiviteMutter::LecteurInactiviteMutter(QDBusConnection busSession, Fondation::Planificateur& planificateur)
    : bus_(std::move(busSession)), relance_(planificateur), moniteur_(bus_, serviceMutter)
{
    // A shell that starts or restarts is asked at the next poll, whatever the last one answered.
    arrivee_ = moniteur_.arrivee.connecter([this] { relance_.raviver(); });
}

LecteurInactiviteMutter::~LecteurInactiviteMutter() = default;

std::optional<double> LecteurInactiviteMutter::inactivite()
{
    if (!bus_.isConnected()) return std::nullopt;
    std::optional<double> resultat = std::exchange(derniere_, std::nullopt);
    if (enAttente_ || !relance_.permise()) return resultat;

    auto message =
        QDBusMessage::createMethodCall(serviceMutter, cheminMutter, interfaceMutter, QStringLiteral("GetIdletime"));
    auto* veilleur = new QDBusPendingCallWatcher(bus_.asyncCall(message, delaiAppelMs), appels_.get());
    enAttente_ = true;
    QObject::connect(veilleur, &QDBusPendingCallWatcher::finished, veilleur, [this](QDBusPendingCallWatcher* appel) {
        appel->deleteLater();
        enAttente_ = false;
        QDBusPendingReply<quint64> reponse = *appel;
        if (!reponse.isValid()) {
            // Missing (not GNOME, or not yet), failing or too slow: left alone for a while.
            relance_.echec();
            return;
        }
        relance_.succes();
        derniere_ = static_cast<double>(reponse.value()) / 1000.0;
    });
    return resultat;
}

} // namespace Signaux
