/*
 * Follows two desktop settings, the colour scheme and the animations, through the portal on D-Bus,
 * and passes them to `Apparence`. Construction applies the remembered values, subscribes to
 * changes, then asks for both settings without blocking. Replies and change signals meet in
 * `appliquer`, which updates `connu_` and tells `Apparence`; `retenir` then saves what differs
 * from the file. `enAttente_`, the number of reads under way, holds back both the saving and a new
 * round of reads when the portal changes owner.
 */
#include "Plateforme/PortailApparence.hpp"

#include "Plateforme/Apparence.hpp"
#include "Plateforme/Portail.hpp"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <utility>

namespace Plateforme {

namespace {

const QString interfaceReglages = QStringLiteral("org.freedesktop.portal.Settings");
const QString signalChangement = QStringLiteral("SettingChanged");
const QString espaceApparence = QStringLiteral("org.freedesktop.appearance");
const QString cleSchema = QStringLiteral("color-scheme");
const QString espaceGnome = QStringLiteral("org.gnome.desktop.interface");
const QString cleAnimations = QStringLiteral("enable-animations");

/// Some portals wrap the value of `Read` in a second variant: peel every layer.
QVariant deballer(QVariant valeur)
{
    while (valeur.canConvert<QDBusVariant>() && valeur.userType() == qMetaTypeId<QDBusVariant>())
        valeur = qvariant_cast<QDBusVariant>(valeur).variant();
    // A value may also arrive still marshalled: a variant inside is opened and goes through the
    // same peeling again, any other content is returned as it is.
    if (valeur.userType() == qMetaTypeId<QDBusArgument>()) {
        const auto argument = qvariant_cast<QDBusArgument>(valeur);
        if (argument.currentType() == QDBusArgument::VariantType) return deballer(argument.asVariant());
    }
    return valeur;
}

/// An error that says nothing of the desktop's preference: the portal may be starting, busy or hung. Any other
/// (no portal, a setting it does not know, a method it lacks) means it has none.
bool sansReponse(const QDBusMessage& erreur)
{
    switch (QDBusError(erreur).type()) {
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
    case QDBusError::Disconnected:
    case QDBusError::NoServer:
    case QDBusError::NoNetwork:
        return true;
    default:
        return false;
    }
}

} // namespace

PortailApparence::PortailApparence(QDBusConnection bus, Apparence& apparence, std::filesystem::path souvenir)
    : bus_(std::move(bus)), apparence_(apparence), fichier_(std::move(souvenir))
{
    // Without a bus, the remembered values are not applied either.
    if (!bus_.isConnected()) return;
    if (!fichier_.empty()) ecrit_ = SouvenirApparence::lire(fichier_);
    // These values serve until the replies come, and stay in force if the portal gives no answer.
    if (ecrit_) {
        connu_ = *ecrit_;
        apparence_.bureauSombre(connu_.sombre);
        apparence_.bureauReduction(connu_.reduireMouvements);
    }
    // Subscribed before the first read, so that a change made while the read is under way is heard
    // too.
    branche_ = bus_.connect(Portail::service, Portail::chemin, interfaceReglages, signalChangement, this,
                            SLOT(reglageChange(QDBusMessage)));
    // A portal that comes after us (started late, or again) is asked anew; the first read, which may have
    // started it, is still under way then.
    proprietaire_ =
        std::make_unique<QDBusServiceWatcher>(Portail::service, bus_, QDBusServiceWatcher::WatchForOwnerChange);
    connect(proprietaire_.get(), &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& nouveau) {
                // An empty new owner means the portal has left the bus: the last known values are
                // kept.
                if (!nouveau.isEmpty() && enAttente_ == 0) lire();
            });
    lire();
}

PortailApparence::~PortailApparence()
{
    if (branche_)
        bus_.disconnect(Portail::service, Portail::chemin, interfaceReglages, signalChangement, this,
                        SLOT(reglageChange(QDBusMessage)));
}

void PortailApparence::lire()
{
    for (const auto& [espace, cle] : {std::pair{espaceApparence, cleSchema}, {espaceGnome, cleAnimations}}) {
        QDBusMessage lecture = QDBusMessage::createMethodCall(Portail::service, Portail::chemin, interfaceReglages,
                                                              QStringLiteral("Read"));
        lecture << espace << cle;
        // Two calls bring the count to 2: at the first reply it falls to 1 and `retenir` holds
        // off, at the second it reaches 0 and the file may be written.
        ++enAttente_;
        // Owned by this object, so a reply that comes after its destruction calls nothing.
        auto* veilleur = new QDBusPendingCallWatcher(bus_.asyncCall(lecture), this);
        connect(veilleur, &QDBusPendingCallWatcher::finished, this,
                [this, espace = espace, cle = cle](QDBusPendingCallWatcher* appel) {
                    appel->deleteLater();
                    --enAttente_;
                    recevoir(espace, cle, appel->reply());
                    retenir();
                });
    }
}

// Three outcomes: a value is applied; an error meaning the portal has no such setting, or an empty
// reply, applies an invalid value, which clears the preference; an error from `sansReponse` leaves
// the known value alone.
void PortailApparence::recevoir(const QString& espace, const QString& cle, const QDBusMessage& reponse)
{
    if (reponse.type() == QDBusMessage::ReplyMessage)
        appliquer(espace, cle, reponse.arguments().isEmpty() ? QVariant() : deballer(reponse.arguments().constFirst()));
    else if (!sansReponse(reponse))
        appliquer(espace, cle, QVariant());
}

void PortailApparence::reglageChange(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() != 3) return;
    appliquer(arguments[0].toString(), arguments[1].toString(), deballer(arguments[2]));
    retenir();
}

// Settings other than these two are ignored, which matters because the change signal is not
// filtered by setting when it is subscribed.
void PortailApparence::appliquer(const QString& espace, const QString& cle, const QVariant& valeur)
{
    if (espace == espaceApparence && cle == cleSchema) {
        bool lu = false;
        const uint schema = valeur.toUInt(&lu);
        // 1 is dark and 2 is light; anything else, 0 or a value that is no number included, leaves
        // no preference.
        connu_.sombre = lu && schema == 1   ? std::optional(true)
                        : lu && schema == 2 ? std::optional(false)
                                            : std::nullopt;
        apparence_.bureauSombre(connu_.sombre);
    } else if (espace == espaceGnome && cle == cleAnimations) {
        // The sense is inverted: animations enabled (true) gives a reduction of false. A value
        // that is not a boolean gives no preference rather than a guess.
        connu_.reduireMouvements =
            valeur.userType() == QMetaType::Bool ? std::optional(!valeur.toBool()) : std::nullopt;
        apparence_.bureauReduction(connu_.reduireMouvements);
    }
}

void PortailApparence::retenir()
{
    // Once both first answers are in: one write at most per launch, and none at all while nothing changes.
    if (fichier_.empty() || enAttente_ > 0 || ecrit_ == connu_) return;
    // `ecrit_` follows only a successful write, so after a failure the difference remains and the
    // next call tries again.
    if (connu_.ecrire(fichier_)) ecrit_ = connu_;
}

} // namespace Plateforme

#include "moc_PortailApparence.cpp"
