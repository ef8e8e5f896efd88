#include "Signaux/Sources/LecteurInactiviteMutter.hpp"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace Signaux {

namespace {

const QString serviceMutter = QStringLiteral("org.gnome.Mutter.IdleMonitor");
const QString cheminMutter = QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core");
const QString interfaceMutter = QStringLiteral("org.gnome.Mutter.IdleMonitor");
// Far longer than the monitor ever takes, short enough that a stuck service does not pile up calls.
constexpr int delaiAppelMs = 900;
// While the idle monitor is missing, it is looked for again every half minute at the usual one poll a second.
constexpr int appelsEntreEssais = 30;

} // namespace

LecteurInactiviteMutter::LecteurInactiviteMutter(QDBusConnection busSession) : bus_(std::move(busSession))
{}

LecteurInactiviteMutter::~LecteurInactiviteMutter() = default;

std::optional<double> LecteurInactiviteMutter::inactivite()
{
    Reponses& reponses = *reponses_;
    if (!bus_.isConnected()) return std::nullopt;
    if (reponses.appelsSansDemander > 0) {
        --reponses.appelsSansDemander;
        return std::nullopt;
    }
    std::optional<double> resultat = std::exchange(reponses.derniere, std::nullopt);
    if (reponses.enAttente) return resultat;

    auto message =
        QDBusMessage::createMethodCall(serviceMutter, cheminMutter, interfaceMutter, QStringLiteral("GetIdletime"));
    auto* veilleur = new QDBusPendingCallWatcher(bus_.asyncCall(message, delaiAppelMs), appels_.get());
    reponses.enAttente = true;
    QObject::connect(veilleur, &QDBusPendingCallWatcher::finished, veilleur,
                     [partage = reponses_](QDBusPendingCallWatcher* appel) {
                         appel->deleteLater();
                         partage->enAttente = false;
                         QDBusPendingReply<quint64> reponse = *appel;
                         if (reponse.isValid()) {
                             partage->derniere = static_cast<double>(reponse.value()) / 1000.0;
                             return;
                         }
                         // No such service (yet, or on this desktop at all): ask again only now and then.
                         // A slow answer is only skipped.
                         const auto type = reponse.error().type();
                         if (type == QDBusError::ServiceUnknown || type == QDBusError::UnknownObject ||
                             type == QDBusError::UnknownMethod || type == QDBusError::UnknownInterface)
                             partage->appelsSansDemander = appelsEntreEssais;
                     });
    return resultat;
}

} // namespace Signaux
