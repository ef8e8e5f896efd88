/*
 * Decodes what the shell extension says of windows and checks whether it answers. Both readers
 * compare the D-Bus signature before taking anything out of the argument, then share lireChamps
 * for the common fields; a value of another shape gives nullopt. verifier sends an asynchronous
 * call and counts as a yes only a reply whose single value lireFenetreActive can read.
 */
#include "Plateforme/ExtensionGnome.hpp"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QObject>
#include <QPointer>
#include <QVariant>

namespace Plateforme::ExtensionGnome {

namespace {

// The shell answers at once; a busy one is asked again at the next occasion rather than waited for.
constexpr int delaiAppelMs = 2000;

/// Reads the four fields after the first of a window's structure.
bool lireChamps(const QDBusArgument& argument, Fenetre& fenetre)
{
    // The caller must have opened the structure. Reading moves the argument forward, so the order
    // here has to stay that of the signature: x11, declared id, class, instance.
    QString declare;
    QString classe;
    QString instance;
    argument >> fenetre.x11 >> declare >> classe >> instance;
    fenetre.declare = declare.toStdString();
    fenetre.classe = classe.toStdString();
    fenetre.instance = instance.toStdString();
    return true;
}

} // namespace

std::optional<std::optional<Fenetre>> lireFenetreActive(const QVariant& valeur)
{
    if (!valeur.canConvert<QDBusArgument>()) return std::nullopt;
    const auto argument = valeur.value<QDBusArgument>();
    const QString signature = argument.currentSignature();
    const bool avecProcessus = signature == QLatin1String("(bbsssu)");
    if (!avecProcessus && signature != QLatin1String("(bbsss)")) return std::nullopt;
    argument.beginStructure();
    bool presente = false;
    argument >> presente;
    Fenetre fenetre;
    lireChamps(argument, fenetre);
    if (avecProcessus) {
        quint32 pid = 0;
        argument >> pid;
        fenetre.pid = static_cast<pid_t>(pid);
    }
    argument.endStructure();
    // The outer optional is set and the inner one empty: a valid answer that no window has the
    // focus, unlike the bare nullopt returned above for an unreadable value.
    if (!presente) return std::optional<Fenetre>();
    return std::optional<Fenetre>(fenetre);
}

std::optional<std::vector<Fenetre>> lireFenetres(const QVariant& valeur)
{
    if (!valeur.canConvert<QDBusArgument>()) return std::nullopt;
    const auto argument = valeur.value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("a(bsss)")) return std::nullopt;
    std::vector<Fenetre> fenetres;
    argument.beginArray();
    while (!argument.atEnd()) {
        argument.beginStructure();
        Fenetre fenetre;
        lireChamps(argument, fenetre);
        argument.endStructure();
        fenetres.push_back(std::move(fenetre));
    }
    argument.endArray();
    return fenetres;
}

void verifier(const QDBusConnection& bus, QObject* contexte, std::function<void(bool)> reponse)
{
    if (!bus.isConnected()) {
        // Here the answer comes before verifier returns, while on a connected bus it comes later
        // from the event loop: the caller must be ready for both.
        reponse(false);
        return;
    }
    const auto message = QDBusMessage::createMethodCall(service, chemin, interface, QStringLiteral("Lire"));
    auto* veilleur = new QDBusPendingCallWatcher(bus.asyncCall(message, delaiAppelMs), contexte);
    QObject::connect(veilleur, &QDBusPendingCallWatcher::finished, veilleur,
                     [reponse = std::move(reponse)](QDBusPendingCallWatcher* appel) {
                         appel->deleteLater();
                         const QDBusMessage recue = appel->reply();
                         // An error, the timeout included, is not a ReplyMessage and so gives
                         // false.
                         reponse(recue.type() == QDBusMessage::ReplyMessage && recue.arguments().size() == 1 &&
                                 lireFenetreActive(recue.arguments().front()).has_value());
                     });
}

} // namespace Plateforme::ExtensionGnome
