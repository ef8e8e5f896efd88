#include "Plateforme/PortailApparence.hpp"

#include "Plateforme/Apparence.hpp"
#include "Plateforme/Portail.hpp"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>

namespace Plateforme {

namespace {

const QString interfaceReglages = QStringLiteral("org.freedesktop.portal.Settings");
const QString espaceApparence = QStringLiteral("org.freedesktop.appearance");
const QString cleSchema = QStringLiteral("color-scheme");
const QString espaceGnome = QStringLiteral("org.gnome.desktop.interface");
const QString cleAnimations = QStringLiteral("enable-animations");

/// Some portals wrap the value of `Read` in a second variant: peel every layer.
QVariant deballer(QVariant valeur)
{
    while (valeur.canConvert<QDBusVariant>() && valeur.userType() == qMetaTypeId<QDBusVariant>())
        valeur = qvariant_cast<QDBusVariant>(valeur).variant();
    if (valeur.userType() == qMetaTypeId<QDBusArgument>()) {
        const auto argument = qvariant_cast<QDBusArgument>(valeur);
        if (argument.currentType() == QDBusArgument::VariantType) return deballer(argument.asVariant());
    }
    return valeur;
}

} // namespace

PortailApparence::PortailApparence(QDBusConnection bus, Apparence& apparence)
    : bus_(std::move(bus)), apparence_(apparence)
{
    if (!bus_.isConnected()) return;
    bus_.connect(Portail::service, Portail::chemin, interfaceReglages, QStringLiteral("SettingChanged"), this,
                 SLOT(reglageChange(QDBusMessage)));
    for (const auto& [espace, cle] : {std::pair{espaceApparence, cleSchema}, {espaceGnome, cleAnimations}}) {
        QDBusMessage lecture = QDBusMessage::createMethodCall(Portail::service, Portail::chemin, interfaceReglages,
                                                              QStringLiteral("Read"));
        lecture << espace << cle;
        const QDBusMessage reponse = bus_.call(lecture, QDBus::Block, delaiLectureMs);
        if (reponse.type() == QDBusMessage::ReplyMessage && !reponse.arguments().isEmpty())
            appliquer(espace, cle, deballer(reponse.arguments().constFirst()));
    }
}

PortailApparence::~PortailApparence()
{
    if (bus_.isConnected())
        bus_.disconnect(Portail::service, Portail::chemin, interfaceReglages, QStringLiteral("SettingChanged"), this,
                        SLOT(reglageChange(QDBusMessage)));
}

void PortailApparence::reglageChange(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() != 3) return;
    const QString espace = arguments[0].toString();
    const QString cle = arguments[1].toString();
    const QVariant valeur = arguments[2];
    appliquer(espace, cle, deballer(valeur));
}

void PortailApparence::appliquer(const QString& espace, const QString& cle, const QVariant& valeur)
{
    if (espace == espaceApparence && cle == cleSchema) {
        bool lu = false;
        const uint schema = valeur.toUInt(&lu);
        apparence_.bureauSombre(lu && schema == 1   ? std::optional(true)
                                : lu && schema == 2 ? std::optional(false)
                                                    : std::nullopt);
    } else if (espace == espaceGnome && cle == cleAnimations) {
        if (valeur.userType() == QMetaType::Bool)
            apparence_.bureauReduction(!valeur.toBool());
        else
            apparence_.bureauReduction(std::nullopt);
    }
}

} // namespace Plateforme

#include "moc_PortailApparence.cpp"
