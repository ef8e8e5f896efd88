/*
 * Shows a folder or a file through an asynchronous D-Bus call, and starts a program on the folder
 * when that call cannot be made or fails. Both public methods make their path absolute and meet in
 * demander(), which picks the route. The reply is handled later, from the event loop, and its
 * outcome is reported to relance_, which decides whether the next requests may try the bus.
 */
#include "Plateforme/GestionnaireFichiersFreedesktop.hpp"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFile>
#include <QObject>
#include <QProcess>
#include <QUrl>

namespace Plateforme {

namespace fs = std::filesystem;

namespace {

const QString service = QStringLiteral("org.freedesktop.FileManager1");
const QString chemin = QStringLiteral("/org/freedesktop/FileManager1");

QString texte(const fs::path& chemin)
{
    return QFile::decodeName(QByteArray::fromStdString(chemin.string()));
}

/// Made absolute: a relative path means nothing to another process.
fs::path absolu(const fs::path& chemin)
{
    std::error_code erreur;
    // With an error code this reports failure without throwing, and the path is then passed on
    // unchanged.
    const auto resultat = fs::absolute(chemin, erreur);
    return erreur ? chemin : resultat.lexically_normal();
}

} // namespace

GestionnaireFichiersFreedesktop::GestionnaireFichiersFreedesktop(QDBusConnection busSession,
                                                                 Fondation::Planificateur& planificateur,
                                                                 QString programme)
    : bus_(std::move(busSession)), relance_(planificateur), gestionnaire_(bus_, service),
      programme_(std::move(programme)), contexte_(std::make_unique<QObject>())
{
    arrivee_ = gestionnaire_.arrivee.connecter([this] { relance_.raviver(); });
}

GestionnaireFichiersFreedesktop::~GestionnaireFichiersFreedesktop() = default;

void GestionnaireFichiersFreedesktop::ouvrirDossier(const fs::path& dossier)
{
    const auto complet = absolu(dossier);
    demander(QStringLiteral("ShowFolders"), complet, complet);
}

void GestionnaireFichiersFreedesktop::montrerFichier(const fs::path& fichier)
{
    const auto complet = absolu(fichier);
    // For /tmp/a/b.txt the file manager is given the file, but the fallback gets /tmp/a: given the
    // file itself, xdg-open would open it in its own application.
    demander(QStringLiteral("ShowItems"), complet, complet.parent_path());
}

void GestionnaireFichiersFreedesktop::demander(const QString& methode, const fs::path& element,
                                               const fs::path& dossierDeSecours)
{
    if (!bus_.isConnected() || !relance_.permise()) {
        ouvrirAutrement(dossierDeSecours);
        return;
    }
    // The same name is used for the bus service and for the interface.
    auto appel = QDBusMessage::createMethodCall(service, chemin, service, methode);
    // A file address, with the path's bytes percent-encoded as the interface expects.
    appel << QStringList{QString::fromLatin1(QUrl::fromLocalFile(texte(element)).toEncoded())} << QString();
    auto* veilleur = new QDBusPendingCallWatcher(bus_.asyncCall(appel, delaiMs), contexte_.get());
    // The folder is captured by copy, since the caller's path is gone when the reply comes. A call
    // unanswered after delaiMs ends as an error too, so the fallback also covers a silent file
    // manager.
    QObject::connect(veilleur, &QDBusPendingCallWatcher::finished, contexte_.get(),
                     [this, dossierDeSecours](QDBusPendingCallWatcher* fini) {
                         fini->deleteLater();
                         if (!fini->isError()) return relance_.succes();
                         relance_.echec();
                         ouvrirAutrement(dossierDeSecours);
                     });
}

void GestionnaireFichiersFreedesktop::ouvrirAutrement(const fs::path& dossier)
{
    // Started on its own, with the path as one argument: no shell ever reads it.
    QProcess::startDetached(programme_, {texte(dossier)});
}

} // namespace Plateforme
