#include "Plateforme/RaccourciGlobalPortail.hpp"

#include "Plateforme/Portail.hpp"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QMetaObject>
#include <QObject>

namespace {

/// One shortcut as the portal writes it: its identifier and its properties (a "(sa{sv})").
struct RaccourciDuPortail
{
    QString identifiant;
    QVariantMap proprietes;
};

QDBusArgument& operator<<(QDBusArgument& argument, const RaccourciDuPortail& raccourci)
{
    argument.beginStructure();
    argument << raccourci.identifiant << raccourci.proprietes;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, RaccourciDuPortail& raccourci)
{
    argument.beginStructure();
    argument >> raccourci.identifiant >> raccourci.proprietes;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(RaccourciDuPortail)

namespace Plateforme {

namespace {

const QString interfaceRaccourcis = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString interfaceRequete = QStringLiteral("org.freedesktop.portal.Request");
// Auto-repeat sends a press every few tens of milliseconds once it has started, and starts well within this.
constexpr std::chrono::milliseconds delaiMaximalDeRepetition{1500};

using Etat = RaccourciGlobal::Inscription::Etat;
using Voie = RaccourciGlobal::Inscription::Voie;

using Cause = RaccourciGlobal::Inscription::Cause;

RaccourciGlobal::Inscription echec(Etat etat, Cause cause)
{
    return {etat, cause, Voie::aucune, {}};
}

QList<RaccourciDuPortail> nosRaccourcis()
{
    return {{QString::fromLatin1(RaccourciGlobalPortail::identifiant),
             {{QStringLiteral("description"), QString::fromUtf8(RaccourciGlobalPortail::description)},
              {QStringLiteral("preferred_trigger"), QString::fromLatin1(RaccourciGlobalPortail::touchesVoulues)}}}};
}

QString texteDe(const QVariant& valeur)
{
    if (valeur.canConvert<QDBusObjectPath>()) return valeur.value<QDBusObjectPath>().path();
    return valeur.toString();
}

} // namespace

RaccourciGlobalPortail::RaccourciGlobalPortail(QDBusConnection busSession, Fondation::Planificateur& planificateur,
                                               QString jetonSession, std::chrono::milliseconds delaiAppel)
    : bus_(std::move(busSession)), relance_(planificateur,
                                            [this] {
                                                if (inscription_.etat == Etat::sansService && passager_) redemander();
                                            }),
      portail_(bus_, Portail::service), jeton_(std::move(jetonSession)), delaiAppel_(delaiAppel)
{
    qDBusRegisterMetaType<RaccourciDuPortail>();
    qDBusRegisterMetaType<QList<RaccourciDuPortail>>();
    arrivee_ = portail_.arrivee.connecter([this] { surArrivee(); });
    depart_ = portail_.depart.connecter([this] { surDepart(); });
}

RaccourciGlobalPortail::~RaccourciGlobalPortail()
{
    // Closing the session gives the keys back to the desktop.
    if (bus_.isConnected() && !session_.isEmpty())
        bus_.asyncCall(QDBusMessage::createMethodCall(
            Portail::service, session_, QStringLiteral("org.freedesktop.portal.Session"), QStringLiteral("Close")));
}

void RaccourciGlobalPortail::definirAction(std::function<void()> action)
{
    action_ = std::move(action);
}

RaccourciGlobal::Inscription RaccourciGlobalPortail::inscrire()
{
    if (inscription_.estInscrite() || inscription_.etat == Etat::enAttente) return inscription_;
    if (!bus_.isConnected()) return inscription_ = echec(Etat::sansService, Cause::busInjoignable);
    ++tentative_;
    passager_ = false;
    if (session_.isEmpty()) {
        // Once: a portal that did not start may be asked again.
        if (ecoutes_.empty()) {
            const auto ecouter = [this](const char* nom,
                                        void (RaccourciGlobalPortail::*surSignal)(const QDBusMessage&)) {
                ecoutes_.push_back(std::make_unique<EcouteDBus>(
                    bus_, Portail::service, Portail::chemin, interfaceRaccourcis, QString::fromLatin1(nom),
                    [this, surSignal](const QDBusMessage& message) { (this->*surSignal)(message); }));
            };
            ecouter("Activated", &RaccourciGlobalPortail::surActivation);
            ecouter("Deactivated", &RaccourciGlobalPortail::surRelachement);
            ecouter("ShortcutsChanged", &RaccourciGlobalPortail::surChangement);
        }
        demarrerPortail();
    } else {
        demander(QStringLiteral("BindShortcuts"),
                 {QVariant::fromValue(QDBusObjectPath(session_)), QVariant::fromValue(nosRaccourcis()), QString()}, {},
                 [this](uint code, const QVariantMap& resultats) { surLiaison(code, resultats); });
    }
    inscription_ = {Etat::enAttente, {}, Voie::aucune, {}};
    return inscription_;
}

void RaccourciGlobalPortail::demarrerPortail()
{
    // The bus would start the portal for the session's opening all the same, but within that call's delay: the
    // delay counts from when the portal runs. A portal that runs already is answered for at once.
    auto message =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("StartServiceByName"));
    message.setArguments({Portail::service, 0u});
    const auto delai = std::chrono::duration_cast<std::chrono::milliseconds>(delaiDeDemarrage);
    auto* veilleur =
        new QDBusPendingCallWatcher(bus_.asyncCall(message, static_cast<int>(delai.count())), contexte_.get());
    QObject::connect(veilleur, &QDBusPendingCallWatcher::finished, veilleur,
                     [this, tentative = tentative_](QDBusPendingCallWatcher* appel) {
                         appel->deleteLater();
                         if (tentative != tentative_) return;
                         // A name the bus cannot start may still have an owner (a portal started otherwise): the
                         // session's opening tells whether there is a portal at all.
                         if (!appel->isError() || appel->error().type() == QDBusError::ServiceUnknown)
                             return ouvrirSession();
                         // One that failed to start, or did not within its delay.
                         echecPassager(Cause::portailNonDemarre);
                     });
}

void RaccourciGlobalPortail::ouvrirSession()
{
    // The shortcuts go with the session's opening too: the desktops that bind them there (Plasma 5.27) give the
    // keys at once, without opening their settings as their `BindShortcuts` does.
    demander(QStringLiteral("CreateSession"), {},
             {{QStringLiteral("session_handle_token"), jeton_},
              {QStringLiteral("shortcuts"), QVariant::fromValue(nosRaccourcis())}},
             [this](uint code, const QVariantMap& resultats) { surSession(code, resultats); });
}

void RaccourciGlobalPortail::demander(const QString& methode, QList<QVariant> arguments, QVariantMap options,
                                      std::function<void(uint, const QVariantMap&)> suite)
{
    // The response comes on a request object whose path the caller knows in advance: listen there before
    // calling, so that no answer comes before we listen.
    const QString jetonRequete = QStringLiteral("zidedevovozez%1").arg(++demandes_);
    QString expediteur = bus_.baseService().mid(1);
    expediteur.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString requete =
        Portail::chemin + QStringLiteral("/request/") + expediteur + QLatin1Char('/') + jetonRequete;
    EcouteDBus::finir(reponse_);
    requeteEnCours_ = requete;
    suite_ = std::move(suite);
    reponse_ =
        std::make_unique<EcouteDBus>(bus_, Portail::service, requete, interfaceRequete, QStringLiteral("Response"),
                                     [this](const QDBusMessage& message) { surReponse(message); });

    options.insert(QStringLiteral("handle_token"), jetonRequete);
    auto message = QDBusMessage::createMethodCall(Portail::service, Portail::chemin, interfaceRaccourcis, methode);
    arguments.append(options);
    message.setArguments(arguments);
    auto* veilleur =
        new QDBusPendingCallWatcher(bus_.asyncCall(message, static_cast<int>(delaiAppel_.count())), contexte_.get());
    QObject::connect(veilleur, &QDBusPendingCallWatcher::finished, veilleur,
                     [this, tentative = tentative_](QDBusPendingCallWatcher* appel) {
                         appel->deleteLater();
                         if (!appel->isError() || tentative != tentative_) return;
                         const auto type = appel->error().type();
                         // No portal at all, or one without global shortcuts (GNOME 43): asked again when a portal
                         // takes the name.
                         if (type == QDBusError::ServiceUnknown || type == QDBusError::UnknownMethod ||
                             type == QDBusError::UnknownInterface || type == QDBusError::UnknownObject)
                             changer(echec(Etat::sansService, Cause::bureauSansRaccourcisGlobaux));
                         else
                             echecPassager(Cause::portailMuet);
                     });
}

void RaccourciGlobalPortail::surReponse(const QDBusMessage& message)
{
    if (message.path() != requeteEnCours_ || message.arguments().size() < 2) return;
    const uint code = message.arguments().at(0).toUInt();
    const auto resultats = qdbus_cast<QVariantMap>(message.arguments().at(1));
    // From inside its own reception.
    EcouteDBus::finir(reponse_);
    requeteEnCours_.clear();
    if (auto suite = std::exchange(suite_, nullptr)) suite(code, resultats);
}

void RaccourciGlobalPortail::echecPassager(Inscription::Cause cause)
{
    passager_ = true;
    relance_.echec();
    changer(echec(Etat::sansService, cause));
}

void RaccourciGlobalPortail::oublierRequete()
{
    EcouteDBus::finir(reponse_);
    requeteEnCours_.clear();
    suite_ = nullptr;
}

void RaccourciGlobalPortail::redemander()
{
    oublierRequete();
    inscription_ = {};
    const Inscription enCours = inscrire();
    inscriptionChangee.emettre(enCours);
}

void RaccourciGlobalPortail::surArrivee()
{
    // Not asked yet: the first `inscrire` does. Declined by the user: never asked again on its own.
    const bool aRedemander = (inscription_.etat == Etat::sansService && bus_.isConnected()) ||
                             (inscription_.estInscrite() && !session_.isEmpty());
    if (!aRedemander) return;
    relance_.raviver();
    // A session of the portal that was there went with it.
    session_.clear();
    redemander();
}

void RaccourciGlobalPortail::surDepart()
{
    if (!inscription_.estInscrite() && inscription_.etat != Etat::enAttente) return;
    // The answers on their way will not come from it; its session, and our keys, are gone.
    ++tentative_;
    session_.clear();
    oublierRequete();
    changer(echec(Etat::sansService, Cause::portailArrete));
}

void RaccourciGlobalPortail::surSession(uint code, const QVariantMap& resultats)
{
    if (code != 0) return changer(echec(Etat::refusee, Cause::sessionRefusee));
    session_ = texteDe(resultats.value(QStringLiteral("session_handle")));
    if (session_.isEmpty()) return changer(echec(Etat::sansService, Cause::sessionNonOuverte));
    const QString touches = touchesDans(resultats.value(QStringLiteral("shortcuts")));
    if (!touches.isEmpty()) return changer({Etat::inscrite, {}, Voie::portail, touches.toStdString()});
    demander(QStringLiteral("BindShortcuts"),
             {QVariant::fromValue(QDBusObjectPath(session_)), QVariant::fromValue(nosRaccourcis()), QString()}, {},
             [this](uint code, const QVariantMap& resultats) { surLiaison(code, resultats); });
}

void RaccourciGlobalPortail::surLiaison(uint code, const QVariantMap& resultats)
{
    if (code == 1) return changer(echec(Etat::refusee, Cause::demandeRefusee));
    if (code != 0) return changer(echec(Etat::refusee, Cause::nonAccorde));
    const QString touches = touchesDans(resultats.value(QStringLiteral("shortcuts")));
    if (touches.isEmpty()) return changer(echec(Etat::refusee, Cause::sansTouches));
    changer({Etat::inscrite, {}, Voie::portail, touches.toStdString()});
}

QString RaccourciGlobalPortail::touchesDans(const QVariant& raccourcis)
{
    if (!raccourcis.canConvert<QDBusArgument>()) return {};
    const auto argument = raccourcis.value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("a(sa{sv})")) return {};
    const auto liste = qdbus_cast<QList<RaccourciDuPortail>>(argument);
    for (const auto& raccourci : liste)
        if (raccourci.identifiant == QLatin1String(identifiant))
            return raccourci.proprietes.value(QStringLiteral("trigger_description")).toString();
    return {};
}

void RaccourciGlobalPortail::surActivation(const QDBusMessage& message)
{
    const auto arguments = message.arguments();
    if (arguments.size() < 2 || texteDe(arguments.at(0)) != session_ ||
        arguments.at(1).toString() != QLatin1String(identifiant))
        return;
    // A key held down: the desktop repeats the activation until the release. Where it tells no release, a press
    // that comes this long after the last one is a new one.
    const auto maintenant = std::chrono::steady_clock::now();
    const bool repetition = tenue_ && maintenant - derniereActivation_ < delaiMaximalDeRepetition;
    tenue_ = true;
    derniereActivation_ = maintenant;
    if (repetition) return;
    QMetaObject::invokeMethod(
        contexte_.get(),
        [this] {
            // A copy: the action may replace itself.
            if (auto action = action_) action();
        },
        Qt::QueuedConnection);
}

void RaccourciGlobalPortail::surRelachement(const QDBusMessage& message)
{
    const auto arguments = message.arguments();
    if (arguments.size() >= 2 && texteDe(arguments.at(0)) == session_ &&
        arguments.at(1).toString() == QLatin1String(identifiant))
        tenue_ = false;
}

void RaccourciGlobalPortail::surChangement(const QDBusMessage& message)
{
    const auto arguments = message.arguments();
    if (arguments.size() < 2 || session_.isEmpty() || texteDe(arguments.at(0)) != session_) return;
    const QString touches = touchesDans(arguments.at(1));
    if (touches.isEmpty()) return changer(echec(Etat::refusee, Cause::touchesRetirees));
    changer({Etat::inscrite, {}, Voie::portail, touches.toStdString()});
}

void RaccourciGlobalPortail::changer(Inscription inscription)
{
    if (inscription.estInscrite()) relance_.succes();
    if (inscription == inscription_) return;
    inscription_ = std::move(inscription);
    inscriptionChangee.emettre(inscription_);
}

} // namespace Plateforme
