#include "Signaux/Sources/SourceInactivite.hpp"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <cstdlib>
#include <cstring>
#include <xcb/screensaver.h>

namespace Signaux {

namespace {

const QString serviceMutter = QStringLiteral("org.gnome.Mutter.IdleMonitor");
const QString cheminMutter = QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core");
const QString interfaceMutter = QStringLiteral("org.gnome.Mutter.IdleMonitor");
// Far longer than the monitor ever takes, short enough that a stuck service does not pile up calls.
constexpr int delaiAppelMs = 900;
// While the idle monitor is missing, it is looked for again every half minute at the usual one poll a second.
constexpr int pollsEntreEssais = 30;

} // namespace

SourceInactivite::SourceInactivite(std::shared_ptr<Plateforme::ConnexionX11> x11, QDBusConnection busSession,
                                   bool sessionWayland)
    : x11_(std::move(x11)), bus_(std::move(busSession)), sessionWayland_(sessionWayland)
{}

SourceInactivite::~SourceInactivite() = default;

bool SourceInactivite::sessionWaylandSelonEnvironnement()
{
    const char* type = std::getenv("XDG_SESSION_TYPE");
    if (type && std::strcmp(type, "wayland") == 0) return true;
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return wayland && *wayland;
}

std::vector<Releve> SourceInactivite::releves()
{
    const std::optional<double> secondes = sessionWayland_ ? inactiviteMutter() : inactiviteX11();
    if (!secondes) return {};
    return {Releve::inactivite(*secondes)};
}

std::optional<double> SourceInactivite::inactiviteX11()
{
    if (!x11_ || !x11_->aExtension(&xcb_screensaver_id)) return std::nullopt;
    auto* connexion = x11_->xcb();
    const auto cookie = xcb_screensaver_query_info(connexion, x11_->racine());
    auto* reponse = xcb_screensaver_query_info_reply(connexion, cookie, nullptr);
    x11_->recupererEvenements();
    if (!reponse) return std::nullopt;
    const double secondes = reponse->ms_since_user_input / 1000.0;
    std::free(reponse);
    return secondes;
}

std::optional<double> SourceInactivite::inactiviteMutter()
{
    Reponses& reponses = *reponses_;
    if (!bus_.isConnected()) return std::nullopt;
    if (reponses.pollsSansDemander > 0) {
        --reponses.pollsSansDemander;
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
                             partage->pollsSansDemander = pollsEntreEssais;
                     });
    return resultat;
}

} // namespace Signaux
