/*
 * Decides whether the desktop shows a tray by asking the StatusNotifier watcher over D-Bus without
 * blocking, with the X11 tray as fallback. `demander` sends the question, `recevoir` judges the
 * reply by its content and by the time it took, and `definir` stores the verdict and announces a
 * change. A late answer is reported to `relance_`, whose callback is `demander`; owner changes and
 * tray signals come in through `redemander`. Both paths stay silent until `demarrer` has run, and
 * `enAttente_` keeps two questions from overlapping.
 */
#include "Plateforme/PresenceBarre.hpp"

#include "Plateforme/X11DeQt.hpp"

#include <QDBusError>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <cstdlib>
#include <utility>

namespace Plateforme {

namespace {

const QString serviceVeilleur = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString cheminVeilleur = QStringLiteral("/StatusNotifierWatcher");
const QString interfaceVeilleur = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString interfaceProprietes = QStringLiteral("org.freedesktop.DBus.Properties");

/// The bus's own answer for a watcher that is not there (nor can be started).
bool sansVeilleur(const QDBusMessage& erreur)
{
    // A name under "Spawn." means the bus tried to start a watcher and failed, which leaves none
    // to ask. A timeout is not in this list: a watcher may be there, only slow.
    return QDBusError(erreur).type() == QDBusError::ServiceUnknown ||
           erreur.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner") ||
           erreur.errorName().startsWith(QLatin1String("org.freedesktop.DBus.Error.Spawn."));
}

} // namespace

PresenceBarre::PresenceBarre(QDBusConnection bus, Fondation::Planificateur& planificateur)
    : PresenceBarre(std::move(bus), planificateur, barreX11DeQt, Reglages{})
{}

PresenceBarre::PresenceBarre(QDBusConnection bus, Fondation::Planificateur& planificateur,
                             std::function<bool()> barreX11, Reglages reglages)
    : bus_(std::move(bus)), barreX11_(std::move(barreX11)), reglages_(reglages),
      relance_(
          planificateur, [this] { demander(); }, reglages.premierePause),
      veilleur_(bus_, serviceVeilleur)
{
    connexions_.push_back(veilleur_.arrivee.connecter([this] { redemander(); }));
    connexions_.push_back(veilleur_.depart.connecter([this] { redemander(); }));
    if (!bus_.isConnected()) return;
    // `connect` stands left of the `||` so that the second signal is still connected when the
    // first one succeeded; `branche_` ends true if either was.
    for (const char* signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"})
        branche_ = bus_.connect(serviceVeilleur, cheminVeilleur, interfaceVeilleur, QLatin1String(signal), this,
                                SLOT(hotesChanges(QDBusMessage))) ||
                   branche_;
}

void PresenceBarre::demarrer()
{
    if (demarre_) return;
    demarre_ = true;
    if (bus_.isConnected())
        demander();
    else
        definir(barreX11_ && barreX11_());
}

PresenceBarre::~PresenceBarre()
{
    if (branche_)
        for (const char* signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"})
            bus_.disconnect(serviceVeilleur, cheminVeilleur, interfaceVeilleur, QLatin1String(signal), this,
                            SLOT(hotesChanges(QDBusMessage)));
}

bool PresenceBarre::barreX11DeQt()
{
    xcb_connection_t* connexion = connexionDeQt();
    if (connexion == nullptr) return false;
    // The tray of screen 0, the application's.
    const xcb_atom_t selection = atomeX11(connexion, "_NET_SYSTEM_TRAY_S0");
    if (selection == XCB_ATOM_NONE) return false;
    auto* proprietaire =
        xcb_get_selection_owner_reply(connexion, xcb_get_selection_owner(connexion, selection), nullptr);
    // A null reply, from a failed request, counts as no tray. xcb leaves replies to the caller to
    // free, and `free` accepts null.
    const bool presente = proprietaire != nullptr && proprietaire->owner != XCB_WINDOW_NONE;
    std::free(proprietaire);
    return presente;
}

void PresenceBarre::hotesChanges(const QDBusMessage&)
{
    redemander();
}

void PresenceBarre::redemander()
{
    relance_.raviver();
    demander();
}

void PresenceBarre::demander()
{
    // One question at a time: its answer tells what the next ones would.
    if (!demarre_ || enAttente_) return;
    enAttente_ = true;
    QDBusMessage question =
        QDBusMessage::createMethodCall(serviceVeilleur, cheminVeilleur, interfaceProprietes, QStringLiteral("Get"));
    question << interfaceVeilleur << QStringLiteral("IsStatusNotifierHostRegistered");
    const auto debut = std::chrono::steady_clock::now();
    // Owned by this object, so that no callback runs on it once it is destroyed.
    auto* veilleur = new QDBusPendingCallWatcher(bus_.asyncCall(question), this);
    connect(veilleur, &QDBusPendingCallWatcher::finished, this, [this, debut](QDBusPendingCallWatcher* appel) {
        appel->deleteLater();
        // Cleared before the reply is handled, so that a question asked during the handling is not
        // dropped.
        enAttente_ = false;
        recevoir(appel->reply(), std::chrono::steady_clock::now() - debut);
    });
}

void PresenceBarre::recevoir(const QDBusMessage& reponse, std::chrono::steady_clock::duration duree)
{
    const bool repondu = reponse.type() == QDBusMessage::ReplyMessage;
    // Judged before the time taken: however late it comes, this error means there is no watcher to
    // stall Qt, so the X11 tray decides.
    if (!repondu && sansVeilleur(reponse)) {
        definir(barreX11_ && barreX11_());
        return;
    }
    // With the default of 500 ms, an answer at exactly 500 ms is still prompt; one at 501 ms is
    // late, whatever it says.
    if (duree > reglages_.reponseRapide) {
        // A watcher is there, but Qt's calls to it would stall us as long (or, for one that let the call expire,
        // 25 s): nothing is made until it answers promptly.
        definir(false);
        relance_.echec();
        return;
    }
    relance_.succes();
    // A prompt refusal is a watcher without a tray.
    QVariant valeur = repondu ? reponse.arguments().value(0) : QVariant();
    // `Get` wraps the property in a D-Bus variant, so the bool is taken out before its type is
    // tested. A refusal or an empty reply leaves an invalid value, and the X11 tray decides.
    if (valeur.userType() == qMetaTypeId<QDBusVariant>()) valeur = qvariant_cast<QDBusVariant>(valeur).variant();
    definir((valeur.userType() == QMetaType::Bool && valeur.toBool()) || (barreX11_ && barreX11_()));
}

void PresenceBarre::definir(bool presente)
{
    if (presente == presente_) return;
    // Stored before emitting, so that a listener calling `presente()` reads the new value.
    presente_ = presente;
    changement.emettre(presente_);
}

} // namespace Plateforme

#include "moc_PresenceBarre.cpp"
