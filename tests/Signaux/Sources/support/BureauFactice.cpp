/*
 * Plays logind, the screen savers and GNOME's idle monitor from one private bus connection. An
 * offer publishes handlers on object paths first and takes the service name last, so a client that
 * sees the name appear finds its objects ready. A handler gets the raw message, replies through
 * `bus_` itself and returns whether it took the call. The methods that change a state store it,
 * under `verrou_` or in an atomic, before they emit the signal, so a client that reads back on the
 * signal gets the new value.
 */
#include "Signaux/Sources/support/BureauFactice.hpp"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QVariantMap>
#include <fcntl.h>
#include <unistd.h>

namespace Essai {

namespace {

const QString interfaceProprietes = QStringLiteral("org.freedesktop.DBus.Properties");
const QString interfaceGestionnaire = QStringLiteral("org.freedesktop.login1.Manager");
const QString interfaceSession = QStringLiteral("org.freedesktop.login1.Session");
const QString cheminGestionnaire = QStringLiteral("/org/freedesktop/login1");

// Qt keeps connections by name within the process, and connecting again under a known name gives
// back the old connection. The counter gives each desktop its own: "bureau-factice-1", then
// "bureau-factice-2".
int compteurConnexions = 0;

struct Economiseur
{
    QString service;
    QStringList chemins;
};

// The order of the paths counts: `activerEconomiseur` emits on the first one when it is given no
// path.
Economiseur economiseur(bool gnome)
{
    if (gnome) return {QStringLiteral("org.gnome.ScreenSaver"), {QStringLiteral("/org/gnome/ScreenSaver")}};
    return {QStringLiteral("org.freedesktop.ScreenSaver"),
            {QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("/ScreenSaver")}};
}

} // namespace

/// One object path; answers the calls that `traiter` handles.
class BureauFactice::Objet : public QDBusVirtualObject
{
public:
    explicit Objet(std::function<bool(const QDBusMessage&)> traiter) : traiter_(std::move(traiter)) {}
    QString introspect(const QString&) const override { return {}; }
    // False means "not for me": QtDBus then answers the caller with an error itself. True promises
    // that the handler has replied, or that it leaves the caller waiting on purpose.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override { return traiter_(message); }

private:
    std::function<bool(const QDBusMessage&)> traiter_;
};

// `nom_` is declared before `bus_`, so it is already built when the connection is opened under it.
BureauFactice::BureauFactice(const QString& adresse)
    : nom_(QStringLiteral("bureau-factice-%1").arg(++compteurConnexions)),
      bus_(QDBusConnection::connectToBus(adresse, nom_))
{}

BureauFactice::~BureauFactice()
{
    // The objects go after the connection that publishes them.
    QDBusConnection::disconnectFromBus(nom_);
}

// The connection does not own a virtual object, so `objets_` keeps it alive. It is held by pointer
// because the registered address must stay the same when the vector grows.
bool BureauFactice::publier(const QString& chemin, std::function<bool(const QDBusMessage&)> traiter)
{
    objets_.push_back(std::make_unique<Objet>(std::move(traiter)));
    // SingleNode limits the handler to this exact path. The manager needs that: the session's path
    // lies below its own and has a separate handler.
    return bus_.registerVirtualObject(chemin, objets_.back().get(), QDBusConnection::SingleNode);
}

// The signal has no destination, so it is broadcast to the connections that subscribed to it.
void BureauFactice::emettreSignal(const QString& chemin, const QString& interface, const QString& nom,
                                  const QVariantList& args)
{
    auto signal = QDBusMessage::createSignal(chemin, interface, nom);
    signal.setArguments(args);
    bus_.send(signal);
}

bool BureauFactice::offrirLogind()
{
    const bool gestionnaire = publier(cheminGestionnaire, [this](const QDBusMessage& message) {
        // `Get` carries the interface, then the property, hence index 1. Its reply is a D-Bus
        // variant, which is why the boolean is wrapped in a QDBusVariant.
        if (message.interface() == interfaceProprietes && message.member() == QStringLiteral("Get") &&
            message.arguments().size() == 2 &&
            message.arguments().at(1).toString() == QStringLiteral("PreparingForSleep")) {
            bus_.send(message.createReply(QVariant::fromValue(QDBusVariant(preparationVeille_.load()))));
            return true;
        }
        if (message.interface() != interfaceGestionnaire) return false;
        if (message.member() == QStringLiteral("Inhibit")) {
            // Counted before the decision, so refused requests are in the total too.
            ++demandesInhibition;
            if (!accorderInhibition) {
                bus_.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
                                                   QStringLiteral("Permission denied")));
                return true;
            }
            int tube[2];
            // O_CLOEXEC keeps the pipe out of processes started meanwhile: a copy inherited there
            // would hold the lock open after its owner let it go.
            if (::pipe2(tube, O_CLOEXEC) != 0) return false;
            // The message holds a copy of the reading end; logind's own ends are not kept.
            bus_.send(message.createReply(QVariant::fromValue(QDBusUnixFileDescriptor(tube[0]))));
            ::close(tube[0]);
            ::close(tube[1]);
            return true;
        }
        // The PID sent by the caller is not looked at; `connaitLePid` alone decides the answer.
        if (message.member() == QStringLiteral("GetSessionByPID")) {
            bus_.send(connaitLePid ? message.createReply(QVariant::fromValue(QDBusObjectPath(cheminSession)))
                                   : message.createErrorReply(QStringLiteral("org.freedesktop.login1.NoSessionForPID"),
                                                              QStringLiteral("PID does not belong to any session")));
            return true;
        }
        if (message.member() == QStringLiteral("GetSession")) {
            const bool connue = !message.arguments().isEmpty() && message.arguments().first().toString() == idSession;
            bus_.send(connue ? message.createReply(QVariant::fromValue(QDBusObjectPath(cheminSession)))
                             : message.createErrorReply(QStringLiteral("org.freedesktop.login1.NoSuchSession"),
                                                        QStringLiteral("No such session")));
            return true;
        }
        return false;
    });
    const bool session = publier(cheminSession, [this](const QDBusMessage& message) {
        if (message.interface() != interfaceProprietes) return false;
        QVariantMap proprietes;
        {
            // The lock covers just the copy of the two states; the reply is built and sent from
            // that copy.
            std::lock_guard verrou(verrou_);
            proprietes = {{QStringLiteral("LockedHint"), verrouille_},
                          {QStringLiteral("Active"), active_},
                          {QStringLiteral("Id"), idSession}};
        }
        if (message.member() == QStringLiteral("GetAll")) {
            // `lecturesSession` counts whole reads through `GetAll`; a `Get` of a single property
            // leaves it unchanged.
            ++lecturesSession;
            bus_.send(message.createReply(QVariant::fromValue(proprietes)));
            return true;
        }
        if (message.member() == QStringLiteral("Get") && message.arguments().size() == 2) {
            const auto nom = message.arguments().at(1).toString();
            bus_.send(message.createReply(QVariant::fromValue(QDBusVariant(proprietes.value(nom)))));
            return true;
        }
        return false;
    });
    // Both objects are published before this test, and the name is taken only when both succeeded.
    return gestionnaire && session && bus_.registerService(QStringLiteral("org.freedesktop.login1"));
}

bool BureauFactice::retirer(const QString& service)
{
    return bus_.unregisterService(service);
}

// Publishes no object, so the service must have been offered before; `retirer` had left its
// objects registered.
bool BureauFactice::rendre(const QString& service)
{
    return bus_.registerService(service);
}

// PropertiesChanged carries the interface, the changed values and the names of invalidated
// properties, here none. It is emitted even when the value is the same as before. The lock is
// released before the signal is sent.
void BureauFactice::definirVerrou(bool verrouille)
{
    {
        std::lock_guard verrou(verrou_);
        verrouille_ = verrouille;
    }
    emettreSignal(cheminSession, interfaceProprietes, QStringLiteral("PropertiesChanged"),
                  {interfaceSession, QVariantMap{{QStringLiteral("LockedHint"), verrouille}}, QStringList{}});
}

void BureauFactice::definirActive(bool active)
{
    {
        std::lock_guard verrou(verrou_);
        active_ = active;
    }
    emettreSignal(cheminSession, interfaceProprietes, QStringLiteral("PropertiesChanged"),
                  {interfaceSession, QVariantMap{{QStringLiteral("Active"), active}}, QStringList{}});
}

// Just the request to lock: LockedHint keeps its value until `definirVerrou` is called, as a
// session may be asked to lock before it has done so.
void BureauFactice::emettreLock()
{
    emettreSignal(cheminSession, interfaceSession, QStringLiteral("Lock"), {});
}

void BureauFactice::emettreUnlock()
{
    emettreSignal(cheminSession, interfaceSession, QStringLiteral("Unlock"), {});
}

void BureauFactice::emettrePrepareForSleep(bool enVeille)
{
    preparationVeille_ = enVeille;
    emettreSignal(cheminGestionnaire, interfaceGestionnaire, QStringLiteral("PrepareForSleep"), {enVeille});
}

bool BureauFactice::offrirEconomiseur(bool gnome, bool actif)
{
    {
        std::lock_guard verrou(verrou_);
        // The boolean is the index: 0 for the freedesktop saver, 1 for GNOME's. The two states are
        // separate, so both savers can be offered on one bus.
        economiseurs_[gnome] = actif;
    }
    const auto description = economiseur(gnome);
    bool publie = true;
    for (const auto& chemin : description.chemins) {
        // After a failure the remaining paths are skipped and the name is not taken. The handler
        // keeps its own copy of the service name because `description` ends with this method.
        publie = publie && publier(chemin, [this, gnome, service = description.service](const QDBusMessage& message) {
                     if (message.interface() != service || message.member() != QStringLiteral("GetActive"))
                         return false;
                     // One counter for both savers and their paths.
                     ++lecturesEconomiseur;
                     bool actif = false;
                     {
                         std::lock_guard verrou(verrou_);
                         actif = economiseurs_[gnome];
                     }
                     bus_.send(message.createReply(actif));
                     return true;
                 });
    }
    return publie && bus_.registerService(description.service);
}

// The state belongs to the saver and the signal to one path. With `gnome` false, `actif` true and
// no path, ActiveChanged leaves from /org/freedesktop/ScreenSaver alone, yet `GetActive` then
// answers true on /ScreenSaver as well.
void BureauFactice::activerEconomiseur(bool gnome, bool actif, const QString& chemin)
{
    {
        std::lock_guard verrou(verrou_);
        economiseurs_[gnome] = actif;
    }
    const auto description = economiseur(gnome);
    emettreSignal(chemin.isEmpty() ? description.chemins.first() : chemin, description.service,
                  QStringLiteral("ActiveChanged"), {actif});
}

bool BureauFactice::offrirMoniteurInactivite()
{
    const bool publie =
        publier(QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"), [this](const QDBusMessage& message) {
            if (message.interface() != QStringLiteral("org.gnome.Mutter.IdleMonitor") ||
                message.member() != QStringLiteral("GetIdletime"))
                return false;
            // The explicit quint64 fixes the D-Bus type of the reply (a "t"). The idle time does
            // not advance by itself: it stays at what the test last stored.
            bus_.send(message.createReply(QVariant::fromValue<quint64>(inactiviteMs.load())));
            return true;
        });
    return publie && bus_.registerService(QStringLiteral("org.gnome.Mutter.IdleMonitor"));
}

} // namespace Essai
