/*
 * Asks logind for its inhibitors with one blocking D-Bus call of at most 5 seconds and copies the
 * reply into plain strings. An error, a timeout or an empty reply gives an empty list, so a caller
 * cannot tell these from no inhibitor.
 */
#include "Plateforme/support/InhibiteursLogind.hpp"

#include <QDBusArgument>
#include <QDBusMessage>

namespace Essai {

std::vector<InhibiteurLogind> inhibiteursLogind(QDBusConnection& bus)
{
    const auto appel = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("ListInhibitors"));
    const QDBusMessage reponse = bus.call(appel, QDBus::Block, 5000);
    std::vector<InhibiteurLogind> liste;
    if (reponse.type() != QDBusMessage::ReplyMessage || reponse.arguments().isEmpty()) return liste;
    const auto tableau = reponse.arguments().first().value<QDBusArgument>();
    tableau.beginArray();
    while (!tableau.atEnd()) {
        QString quoi, qui, pourquoi, mode;
        uint uid = 0, pid = 0;
        tableau.beginStructure();
        // Extraction follows the order of the reply's fields. The user and process ids are read to
        // consume the whole structure, then dropped.
        tableau >> quoi >> qui >> pourquoi >> mode >> uid >> pid;
        tableau.endStructure();
        liste.push_back({quoi.toStdString(), qui.toStdString(), pourquoi.toStdString(), mode.toStdString()});
    }
    tableau.endArray();
    return liste;
}

} // namespace Essai
