/*
 * Asks the file manager over D-Bus to show a file, and opens its folder when the bus is not
 * connected or the call fails. The first fallback runs before the function returns, the second
 * later, from the event loop.
 */
#include "RozuriruveUI/RevelerFichier.hpp"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QStringList>

namespace RozuriruveUI {

namespace {

const QString serviceGestionnaire = QStringLiteral("org.freedesktop.FileManager1");
const QString cheminGestionnaire = QStringLiteral("/org/freedesktop/FileManager1");

QUrl urlLocale(const std::filesystem::path& chemin)
{
    return QUrl::fromLocalFile(QString::fromStdString(chemin.string()));
}

} // namespace

void revelerFichier(const std::filesystem::path& fichier)
{
    revelerFichier(fichier, QDBusConnection::sessionBus(), [](const QUrl& url) { QDesktopServices::openUrl(url); });
}

void revelerFichier(const std::filesystem::path& fichier, QDBusConnection bus, std::function<void(const QUrl&)> ouvrir)
{
    const std::filesystem::path absolu = fichier.is_absolute() ? fichier : std::filesystem::absolute(fichier);
    // Normalised before the parent is taken, since parent_path() only drops the last element:
    // /a/b/../c.txt would otherwise give /a/b/.. and not /a.
    const QUrl dossier = urlLocale(absolu.lexically_normal().parent_path());
    if (!bus.isConnected()) {
        ouvrir(dossier);
        return;
    }
    QDBusMessage appel =
        QDBusMessage::createMethodCall(serviceGestionnaire, cheminGestionnaire, serviceGestionnaire, "ShowItems");
    // A URI as file managers read it: spaces and other characters percent-encoded.
    appel << QStringList{urlLocale(absolu).toString(QUrl::FullyEncoded)} << QString();
    // Owned by the application object, as the watcher must outlive this function.
    auto* attente = new QDBusPendingCallWatcher(bus.asyncCall(appel), QCoreApplication::instance());
    // The lambda holds its own folder and callback because the locals are gone when the answer
    // comes.
    QObject::connect(attente, &QDBusPendingCallWatcher::finished, attente,
                     [attente, dossier, ouvrir = std::move(ouvrir)] {
                         if (attente->isError()) ouvrir(dossier);
                         // Deferred because the watcher is still emitting the signal that runs
                         // this lambda.
                         attente->deleteLater();
                     });
}

} // namespace RozuriruveUI
