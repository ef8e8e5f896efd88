#include "Plateforme/InstanceUnique.hpp"

#include "Fondation/Chemins.hpp"
#include "Fondation/FichierAtomique.hpp"

#include <QLocalSocket>
#include <QMetaObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace Plateforme {

namespace fs = std::filesystem;
using Horloge = std::chrono::steady_clock;

namespace {

/// The longest line worth reading: the longest message or answer and its end of line. A client that sends more
/// is not one of ours.
constexpr qint64 longueurMaximale = 32;

constexpr auto pauseEntreEssais = std::chrono::milliseconds(50);

/// Connections the system may hold for the primary before it takes them.
constexpr int fileDAttente = 32;
/// How long the primary leaves a waiting connection when it had no descriptor to take it with.
constexpr auto pauseSansDescripteur = std::chrono::milliseconds(100);

int millisecondes(double secondes)
{
    return std::max(0, static_cast<int>(std::ceil(secondes * 1000.0)));
}

/// Whether the other end of a connection just taken has already closed it without a word.
bool estPartiEnFace(int descripteur)
{
    char octet;
    return ::recv(descripteur, &octet, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

double resteJusquA(Horloge::time_point fin)
{
    return std::chrono::duration<double>(fin - Horloge::now()).count();
}

std::string guillemets(const fs::path& chemin)
{
    return "« " + chemin.string() + " »";
}

/// Why `dossier` cannot hold the socket safely; empty when it can. Made, private, when missing.
std::string raisonDossierPeuSur(const fs::path& dossier)
{
    if (::mkdir(dossier.c_str(), 0700) != 0 && errno != EEXIST)
        return "le dossier " + guillemets(dossier) + " ne peut pas être créé (" + std::strerror(errno) + ")";
    struct stat etat = {};
    // lstat: a link put in the way, in a shared temporary folder, must not lead us elsewhere.
    if (::lstat(dossier.c_str(), &etat) != 0)
        return "le dossier " + guillemets(dossier) + " est illisible (" + std::strerror(errno) + ")";
    if (!S_ISDIR(etat.st_mode)) return guillemets(dossier) + " n'est pas un dossier";
    if (etat.st_uid != ::geteuid()) return "le dossier " + guillemets(dossier) + " appartient à un autre utilisateur";
    if (etat.st_mode & (S_IWGRP | S_IWOTH))
        return "le dossier " + guillemets(dossier) + " est modifiable par d'autres utilisateurs";
    return {};
}

} // namespace

fs::path InstanceUnique::cheminParDefaut()
{
    const std::string utilisateur = std::to_string(::geteuid());
    if (const char* execution = std::getenv("XDG_RUNTIME_DIR")) {
        const fs::path dossier(execution);
        std::error_code erreur;
        if (dossier.is_absolute() && fs::is_directory(dossier, erreur))
            return dossier / ("zidedevovozez-" + utilisateur + ".socket");
    }
    return Fondation::dossierTemporaire() / ("zidedevovozez-" + utilisateur) / "instance.socket";
}

std::string_view InstanceUnique::explication(ReponseInstance reponse)
{
    switch (reponse) {
    case ReponseInstance::fait:
        return {};
    case ReponseInstance::horsSeance:
        return "Aucune séance en cours : le carnet ne s'ouvre que pendant une séance.";
    }
    return {};
}

void InstanceUnique::definirTraitement(Traitement traitement)
{
    traitement_ = std::move(traitement);
}

InstanceUnique::InstanceUnique(fs::path socket, double delai) : socket_(std::move(socket)), delai_(delai)
{}

InstanceUnique::~InstanceUnique()
{
    // The socket goes first, then the lock: a launch that gets the lock finds no socket of ours.
    attente_.reset();
    clients_.reset();
    if (ecoute_ >= 0) {
        ::unlink(socket_.c_str());
        ::close(ecoute_);
    }
    if (verrou_ >= 0) ::close(verrou_);
}

InstanceUnique::Resultat InstanceUnique::etablir(std::optional<MessageInstance> message)
{
    if (principale_) return {Issue::principale, avertissement_};
    const auto impossible = [](const std::string& raison) {
        return Resultat{Issue::impossible, "Instance unique impossible à garantir : " + raison + "."};
    };
    if (socket_.string().size() >= sizeof(sockaddr_un::sun_path))
        return impossible("le chemin " + guillemets(socket_) + " est trop long pour une socket");
    if (const auto raison = raisonDossierPeuSur(socket_.parent_path()); !raison.empty()) return impossible(raison);

    const auto fin =
        Horloge::now() + std::chrono::duration_cast<Horloge::duration>(std::chrono::duration<double>(delai_));
    std::optional<Resultat> resultat;
    while (!resultat) {
        std::string erreur;
        if (prendreLaPlace(erreur)) return devenirPrincipale();
        if (!erreur.empty()) {
            resultat = impossible(erreur);
            break;
        }
        if (!message) {
            resultat = Resultat{Issue::occupee, "Zidedevovozez est déjà lancé : quitte-le avant de lancer un essai."};
            break;
        }
        // The place is held: by a primary that listens, or one that is starting (it has the lock and is about to
        // listen) or ending (the lock will be free in a moment).
        resultat = transmettre(*message, resteJusquA(fin));
        if (resultat) break;
        if (resteJusquA(fin) <= 0) {
            resultat = Resultat{Issue::sansReponse, "Zidedevovozez est déjà lancé mais ne répond pas."};
            break;
        }
        std::this_thread::sleep_for(std::min<Horloge::duration>(pauseEntreEssais, fin - Horloge::now()));
    }
    ::close(std::exchange(verrou_, -1));
    return *resultat;
}

bool InstanceUnique::prendreLaPlace(std::string& erreur)
{
    const auto chemin = socket_.string() + ".verrou";
    if (verrou_ < 0) verrou_ = ::open(chemin.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (verrou_ < 0) {
        erreur = "le verrou " + guillemets(chemin) + " ne peut pas être ouvert (" + std::strerror(errno) + ")";
        return false;
    }
    if (::flock(verrou_, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK)
        erreur = "le verrou " + guillemets(chemin) + " ne peut pas être pris (" + std::strerror(errno) + ")";
    return false;
}

InstanceUnique::Resultat InstanceUnique::devenirPrincipale()
{
    principale_ = true;
    if (const std::string raison = ecouter(); !raison.empty()) {
        avertissement_ = "Les lancements suivants ne pourront pas joindre cette instance : " + raison + ".";
        return {Issue::principale, avertissement_};
    }
    return {Issue::principale, {}};
}

std::string InstanceUnique::ecouter()
{
    const auto echec = [](std::string_view quoi) {
        return std::string(quoi) + " (" + Fondation::descriptionErreur({errno, std::generic_category()}) + ")";
    };
    // We hold the lock: whatever socket is there was left by an instance that has ended.
    ::unlink(socket_.c_str());
    const int ecoute = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (ecoute < 0) return echec("la socket ne peut pas être créée");
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    std::memcpy(adresse.sun_path, socket_.c_str(), socket_.string().size() + 1);
    if (::bind(ecoute, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0) {
        const std::string raison = echec("la socket ne peut pas être nommée");
        ::close(ecoute);
        return raison;
    }
    // Reachable only once it listens: its mode is the user's alone by then.
    if (::chmod(socket_.c_str(), S_IRUSR | S_IWUSR) != 0 || ::listen(ecoute, fileDAttente) != 0) {
        const std::string raison = echec("la socket ne peut pas écouter");
        ::unlink(socket_.c_str());
        ::close(ecoute);
        return raison;
    }
    ecoute_ = ecoute;
    clients_ = std::make_unique<QObject>();
    attente_ = std::make_unique<QSocketNotifier>(ecoute_, QSocketNotifier::Read);
    QObject::connect(attente_.get(), &QSocketNotifier::activated, attente_.get(), [this] { accepter(); });
    return {};
}

void InstanceUnique::accepter()
{
    for (;;) {
        const int client = ::accept4(ecoute_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (client >= 0) {
            // The places of clients that have gone are given back first: their end may be waiting in the same turn
            // as this connection, and a launch must not be refused for places that are free already.
            if (nombreClients_ >= clientsSimultanesMax) rendreLesPlacesDesPartis();
            // Beyond the bound, closed as it comes: a flood costs one descriptor for an instant. A connection
            // whose other end has already gone takes no place either (what a flood leaves in the queue).
            if (nombreClients_ >= clientsSimultanesMax || estPartiEnFace(client))
                ::close(client);
            else
                accueillir(client);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            // No descriptor or memory to take it with: it waits in the queue, the socket stays open, and it is
            // tried again in a moment rather than at once, which would spin.
            attente_->setEnabled(false);
            QTimer::singleShot(pauseSansDescripteur, attente_.get(),
                               [notificateur = attente_.get()] { notificateur->setEnabled(true); });
        }
        return;
    }
}

void InstanceUnique::rendreLesPlacesDesPartis()
{
    for (QLocalSocket* client : clients_->findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly))
        if (estPartiEnFace(static_cast<int>(client->socketDescriptor()))) delete client; // gives its place back
}

void InstanceUnique::accueillir(int descripteur)
{
    auto* client = new QLocalSocket(clients_.get());
    if (!client->setSocketDescriptor(descripteur, QLocalSocket::ConnectedState, QIODevice::ReadWrite)) {
        delete client;
        ::close(descripteur);
        return;
    }
    // Its place is given back as soon as it is over, not only once the object is gone at a later turn.
    ++nombreClients_;
    const auto place = std::make_shared<bool>(true);
    const auto rendre = [this, place] {
        if (std::exchange(*place, false)) --nombreClients_;
    };
    QObject::connect(client, &QLocalSocket::disconnected, clients_.get(), rendre);
    QObject::connect(client, &QObject::destroyed, clients_.get(), rendre);
    // Qt stops reading from the system past this: a client that floods us costs nothing.
    client->setReadBufferSize(longueurMaximale + 1);
    QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
    // A client that says nothing is not kept. One that has said its message is kept until it is answered.
    auto* silence = new QTimer(client);
    silence->setSingleShot(true);
    QObject::connect(silence, &QTimer::timeout, client, [client] {
        client->abort();
        client->deleteLater();
    });
    silence->start(millisecondes(delai_));
    auto ligne = std::make_shared<QByteArray>();
    QObject::connect(client, &QLocalSocket::readyRead, client, [this, client, ligne, silence] {
        ligne->append(client->read(longueurMaximale + 1 - ligne->size()));
        const auto finDeLigne = ligne->indexOf('\n');
        if (finDeLigne < 0) {
            if (ligne->size() > longueurMaximale) client->abort();
            return;
        }
        const auto message = Fondation::lireCas<MessageInstance>(
            std::string_view(ligne->constData(), static_cast<std::size_t>(finDeLigne)));
        if (!message) {
            client->abort();
            return;
        }
        // One message per connection: what comes after it is not read.
        QObject::disconnect(client, &QLocalSocket::readyRead, client, nullptr);
        silence->stop();
        // Treated at the next turn: the treatment may do anything, destroy this object included.
        QMetaObject::invokeMethod(
            clients_.get(),
            [this, suivi = QPointer<QLocalSocket>(client), message = *message] {
                // A copy: the treatment may replace itself, or end this object.
                const Traitement traitement = traitement_;
                const ReponseInstance reponse = traitement ? traitement(message) : ReponseInstance::fait;
                // Gone with this object, or closed by its client meanwhile: no one to tell.
                if (!suivi || suivi->state() != QLocalSocket::ConnectedState) return;
                // Written as the connection takes it, never waited for; the connection closes once it is out.
                const std::string ligne = std::string(texte(reponse)) + "\n";
                suivi->write(ligne.data(), static_cast<qint64>(ligne.size()));
                suivi->disconnectFromServer();
            },
            Qt::QueuedConnection);
    });
}

std::optional<InstanceUnique::Resultat> InstanceUnique::transmettre(MessageInstance message, double secondes)
{
    const auto fin =
        Horloge::now() + std::chrono::duration_cast<Horloge::duration>(std::chrono::duration<double>(secondes));
    QLocalSocket client;
    client.connectToServer(QString::fromStdString(socket_.string()));
    if (!client.waitForConnected(millisecondes(secondes))) return std::nullopt;
    const Resultat sansReponse{Issue::sansReponse, "Zidedevovozez est déjà lancé mais ne répond pas."};
    const std::string ligne = std::string(texte(message)) + "\n";
    client.write(ligne.data(), static_cast<qint64>(ligne.size()));
    if (!client.waitForBytesWritten(millisecondes(resteJusquA(fin)))) return sansReponse;
    QByteArray reponse;
    while (!reponse.contains('\n') && reponse.size() <= longueurMaximale) {
        const bool pret = client.waitForReadyRead(millisecondes(resteJusquA(fin)));
        reponse += client.readAll();
        if (!pret) break;
    }
    const auto lue = reponse.endsWith('\n') ? Fondation::lireCas<ReponseInstance>(std::string_view(
                                                  reponse.constData(), static_cast<std::size_t>(reponse.size() - 1)))
                                            : std::nullopt;
    if (lue == ReponseInstance::fait) return Resultat{Issue::transmis, {}};
    if (lue == ReponseInstance::horsSeance) return Resultat{Issue::horsSeance, std::string(explication(*lue))};
    // Still connected with nothing to say: hung. Closed without a receipt, or answered otherwise: refused.
    if (client.state() == QLocalSocket::ConnectedState && !reponse.contains('\n') && reponse.size() <= longueurMaximale)
        return sansReponse;
    return Resultat{Issue::refusee, "Zidedevovozez est déjà lancé mais n'a pas compris la demande."};
}

} // namespace Plateforme
