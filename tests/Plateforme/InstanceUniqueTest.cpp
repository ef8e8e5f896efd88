#include "Plateforme/InstanceUnique.hpp"

#include "Signaux/Sources/support/Serveurs.hpp"
#include "commun/DossiersPersonnelsTemporaires.hpp"

#include <QLocalSocket>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <future>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using Plateforme::InstanceUnique;
using Plateforme::MessageInstance;
using Plateforme::ReponseInstance;
using Issue = InstanceUnique::Issue;
namespace fs = std::filesystem;

namespace {

/// Runs `f` on another thread while the main thread's loop turns (the primary answers from it); its result.
template <class Fonction> auto pendantLaBoucle(Fonction f)
{
    auto futur = std::async(std::launch::async, std::move(f));
    EXPECT_TRUE(
        Essai::attendreQue([&] { return futur.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 15));
    return futur.get();
}

/// What a client made by hand got back: the bytes, and whether the other side closed the connection.
struct Reponse
{
    std::string octets;
    bool fermee;
};

/// Sends `octets` to the socket as any local client could, then listens until the other side closes or
/// `secondes` pass. `fermer`: the client closes its side once it has written.
Reponse envoyerBrut(const fs::path& socket, const std::string& octets, bool fermer = false, double secondes = 2)
{
    QLocalSocket client;
    client.connectToServer(QString::fromStdString(socket.string()));
    if (!client.waitForConnected(2000)) return {"(pas de connexion)", false};
    client.write(octets.data(), static_cast<qint64>(octets.size()));
    client.waitForBytesWritten(2000);
    if (fermer) {
        client.disconnectFromServer();
        return {{}, false};
    }
    std::string recu;
    const auto fin = std::chrono::steady_clock::now() + std::chrono::duration<double>(secondes);
    while (client.state() == QLocalSocket::ConnectedState && std::chrono::steady_clock::now() < fin) {
        client.waitForReadyRead(50);
        recu += client.readAll().toStdString();
    }
    recu += client.readAll().toStdString();
    return {recu, client.state() != QLocalSocket::ConnectedState};
}

/// A socket file left behind by a process that ended without removing it.
void laisserUneSocketAbandonnee(const fs::path& chemin)
{
    const int descripteur = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    std::strncpy(adresse.sun_path, chemin.c_str(), sizeof adresse.sun_path - 1);
    ASSERT_EQ(::bind(descripteur, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
    ::close(descripteur);
}

/// A connection made by hand that says nothing; -1 when the socket's queue is full.
int connecterSansRienDire(const fs::path& chemin)
{
    const int descripteur = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    std::strncpy(adresse.sun_path, chemin.c_str(), sizeof adresse.sun_path - 1);
    if (::connect(descripteur, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0) {
        ::close(descripteur);
        return -1;
    }
    return descripteur;
}

/// Whether the other side has closed the connection (nothing was ever sent on it).
bool fermeeEnFace(int descripteur)
{
    pollfd attente{descripteur, POLLIN, 0};
    if (::poll(&attente, 1, 0) <= 0) return false;
    char octet;
    return ::recv(descripteur, &octet, 1, MSG_DONTWAIT | MSG_PEEK) <= 0;
}

/// The soft limit on open files set for the life of the object, then put back.
class LimiteDeFichiers
{
public:
    explicit LimiteDeFichiers(rlim_t souple)
    {
        ::getrlimit(RLIMIT_NOFILE, &avant_);
        rlimit nouvelle = avant_;
        nouvelle.rlim_cur = souple;
        reglee_ = ::setrlimit(RLIMIT_NOFILE, &nouvelle) == 0;
    }
    ~LimiteDeFichiers() { ::setrlimit(RLIMIT_NOFILE, &avant_); }
    bool reglee() const { return reglee_; }

private:
    rlimit avant_{};
    bool reglee_ = false;
};

class InstanceUniqueTest : public ::testing::Test
{
protected:
    void SetUp() override { Essai::assurerApplicationQt(); }

    /// Keeps the primary's messages, and answers each with `reponse_`.
    void ecouter(InstanceUnique& principale)
    {
        principale.definirTraitement([this](MessageInstance message) {
            recus_.push_back(message);
            return reponse_;
        });
    }

    Essai::DossierTemporaire dossier_;
    const fs::path socket_ = dossier_ / "instance.socket";
    std::vector<MessageInstance> recus_;
    ReponseInstance reponse_ = ReponseInstance::fait;
};

TEST_F(InstanceUniqueTest, LePremierDevientPrincipalEtLesSuivantsLuiTransmettentLeurMessage)
{
    InstanceUnique principale(socket_);
    const auto resultat = principale.etablir(MessageInstance::rouvrir);
    ASSERT_EQ(resultat.issue, Issue::principale);
    EXPECT_EQ(resultat.message, "");
    ecouter(principale);

    for (const auto message : {MessageInstance::ouvrirCarnet, MessageInstance::rouvrir}) {
        SCOPED_TRACE(Plateforme::texte(message));
        recus_.clear();
        const auto suivant = pendantLaBoucle([&] { return InstanceUnique(socket_).etablir(message); });
        EXPECT_EQ(suivant.issue, Issue::transmis);
        EXPECT_EQ(suivant.message, "");
        // The answer comes once the primary has acted.
        EXPECT_EQ(recus_, std::vector{message});
    }
    EXPECT_EQ(principale.etablir(MessageInstance::rouvrir).issue, Issue::principale) << "toujours principale";
}

TEST_F(InstanceUniqueTest, LaReponseEstCelleDeLaPrincipaleSelonCeQuElleAFait)
{
    InstanceUnique principale(socket_);
    ASSERT_EQ(principale.etablir(MessageInstance::rouvrir).issue, Issue::principale);
    ecouter(principale);
    struct Cas
    {
        const char* nom;
        MessageInstance message;
        ReponseInstance reponse;
        Issue issue;
        std::string ligne;
    };
    const Cas cas[] = {
        {"le carnet hors séance", MessageInstance::ouvrirCarnet, ReponseInstance::horsSeance, Issue::horsSeance,
         "Aucune séance en cours : le carnet ne s'ouvre que pendant une séance."},
        {"le carnet pendant une séance", MessageInstance::ouvrirCarnet, ReponseInstance::fait, Issue::transmis, ""},
        {"rouvrir", MessageInstance::rouvrir, ReponseInstance::fait, Issue::transmis, ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        recus_.clear();
        reponse_ = c.reponse;
        const auto suivant = pendantLaBoucle([&] { return InstanceUnique(socket_).etablir(c.message); });
        EXPECT_EQ(suivant.issue, c.issue);
        EXPECT_EQ(suivant.message, c.ligne);
        EXPECT_EQ(recus_, std::vector{c.message});
    }
    // On the wire, as any client reads it.
    reponse_ = ReponseInstance::horsSeance;
    EXPECT_EQ(pendantLaBoucle([&] { return envoyerBrut(socket_, "ouvrir-carnet\n"); }).octets, "hors-seance\n");
}

TEST_F(InstanceUniqueTest, UnePrincipaleLenteAAgirNeRetientLeLancementQueLeTempsDuDelai)
{
    InstanceUnique principale(socket_, 0.3);
    ASSERT_EQ(principale.etablir(MessageInstance::rouvrir).issue, Issue::principale);
    // The primary's main thread is held by what it does, without turning its loop, until the launch has given up
    // by itself: the launch must not wait for it longer than its delay (the bound here only catches a hang).
    std::future<InstanceUnique::Resultat> lancement;
    principale.definirTraitement([&](MessageInstance) {
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (lancement.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready &&
               std::chrono::steady_clock::now() < limite) {
        }
        return ReponseInstance::fait;
    });
    lancement = std::async(std::launch::async,
                           [&] { return InstanceUnique(socket_, 0.3).etablir(MessageInstance::ouvrirCarnet); });
    ASSERT_TRUE(Essai::attendreQue(
        [&] { return lancement.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 15));
    const auto resultat = lancement.get();
    EXPECT_EQ(resultat.issue, Issue::sansReponse);
    EXPECT_EQ(resultat.message, "Zidedevovozez est déjà lancé mais ne répond pas.");
    // The answer to a launch that has gone is dropped, and the next one is served.
    Essai::tourner(0.1);
    ecouter(principale);
    EXPECT_EQ(pendantLaBoucle([&] { return InstanceUnique(socket_).etablir(MessageInstance::rouvrir); }).issue,
              Issue::transmis);
}

TEST_F(InstanceUniqueTest, UnClientQuiNeLitPasSaReponseNeRetientPasLaPrincipale)
{
    InstanceUnique principale(socket_, 2.0);
    ASSERT_EQ(principale.etablir(MessageInstance::rouvrir).issue, Issue::principale);
    ecouter(principale);
    // A client that asks, then neither reads nor closes.
    const int muet = connecterSansRienDire(socket_);
    ASSERT_GE(muet, 0);
    const std::string demande = "ouvrir-carnet\n";
    ASSERT_EQ(::send(muet, demande.data(), demande.size(), MSG_NOSIGNAL), static_cast<ssize_t>(demande.size()));
    ASSERT_TRUE(Essai::attendreQue([&] { return recus_ == std::vector{MessageInstance::ouvrirCarnet}; }));
    // Meanwhile, another launch is answered.
    EXPECT_EQ(pendantLaBoucle([&] { return InstanceUnique(socket_).etablir(MessageInstance::rouvrir); }).issue,
              Issue::transmis);
    EXPECT_EQ(recus_, (std::vector{MessageInstance::ouvrirCarnet, MessageInstance::rouvrir}));
    // Its answer waits for it in the connection, which the primary has closed.
    std::string reponse;
    EXPECT_TRUE(Essai::attendreQue(
        [&] {
            char octets[32];
            const ssize_t lus = ::recv(muet, octets, sizeof octets, MSG_DONTWAIT);
            if (lus > 0) reponse.append(octets, static_cast<std::size_t>(lus));
            return lus == 0;
        },
        5));
    EXPECT_EQ(reponse, "ok\n");
    ::close(muet);
}

TEST_F(InstanceUniqueTest, UnLancementSansMessageNeTransmetRienEtTrouveLaPlacePrise)
{
    InstanceUnique principale(socket_);
    ASSERT_EQ(principale.etablir(MessageInstance::rouvrir).issue, Issue::principale);
    ecouter(principale);

    const auto essai = InstanceUnique(socket_).etablir(std::nullopt);
    EXPECT_EQ(essai.issue, Issue::occupee);
    EXPECT_EQ(essai.message, "Zidedevovozez est déjà lancé : quitte-le avant de lancer un essai.");
    EXPECT_FALSE(Essai::attendreQue([&] { return !recus_.empty(); }, 0.3)) << "nothing reaches the primary";

    // Alone, it becomes the primary as any launch does.
    const fs::path autre = dossier_ / "autre.socket";
    InstanceUnique seule(autre);
    EXPECT_EQ(seule.etablir(std::nullopt).issue, Issue::principale);
}

TEST_F(InstanceUniqueTest, LaPlaceRendueEstRepriseEtUneSocketAbandonneeEstRemplacee)
{
    {
        InstanceUnique premiere(socket_);
        ASSERT_EQ(premiere.etablir(MessageInstance::rouvrir).issue, Issue::principale);
        EXPECT_TRUE(fs::is_socket(socket_));
    }
    EXPECT_FALSE(fs::exists(socket_)) << "la principale retire sa socket en partant";

    // As after a crash: the socket is there, nobody listens and nobody holds the lock.
    laisserUneSocketAbandonnee(socket_);
    InstanceUnique reprise(socket_);
    ASSERT_EQ(reprise.etablir(MessageInstance::rouvrir).issue, Issue::principale);
    ecouter(reprise);
    EXPECT_EQ(pendantLaBoucle([&] { return InstanceUnique(socket_).etablir(MessageInstance::ouvrirCarnet); }).issue,
              Issue::transmis);
    EXPECT_TRUE(Essai::attendreQue([&] { return recus_ == std::vector{MessageInstance::ouvrirCarnet}; }));
}

TEST_F(InstanceUniqueTest, UnePrincipaleQuiNeRepondPasNeRetientLeLancementQueLeTempsDuDelai)
{
    struct Cas
    {
        const char* nom;
        bool socketQuiNAccepteRien;
    };
    for (const auto& cas : {Cas{"socket qui n'accepte rien", true}, Cas{"pas encore de socket", false}}) {
        SCOPED_TRACE(cas.nom);
        Essai::DossierTemporaire dossier;
        const auto socket = dossier / "instance.socket";
        // The place is held by a process that is hung, or has not listened yet.
        const int verrou = ::open((socket.string() + ".verrou").c_str(), O_RDWR | O_CREAT, 0600);
        ASSERT_EQ(::flock(verrou, LOCK_EX), 0);
        int ecoute = -1;
        if (cas.socketQuiNAccepteRien) {
            ecoute = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un adresse{};
            adresse.sun_family = AF_UNIX;
            std::strncpy(adresse.sun_path, socket.c_str(), sizeof adresse.sun_path - 1);
            ASSERT_EQ(::bind(ecoute, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
            ASSERT_EQ(::listen(ecoute, 4), 0);
        }
        const auto debut = std::chrono::steady_clock::now();
        const auto resultat = InstanceUnique(socket, 0.3).etablir(MessageInstance::rouvrir);
        const double duree = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
        EXPECT_EQ(resultat.issue, Issue::sansReponse);
        EXPECT_EQ(resultat.message, "Zidedevovozez est déjà lancé mais ne répond pas.");
        // It waited its whole delay before giving up (a hang would be the test's own time limit).
        EXPECT_GE(duree, 0.3);
        if (ecoute >= 0) ::close(ecoute);
        ::close(verrou);
    }
}

TEST_F(InstanceUniqueTest, UnMessageInconnuOuMalFormeEstIgnoreEtLaConnexionFermee)
{
    InstanceUnique principale(socket_, 0.3);
    ASSERT_EQ(principale.etablir(MessageInstance::rouvrir).issue, Issue::principale);
    ecouter(principale);

    struct Cas
    {
        const char* nom;
        std::string octets;
        bool clientFerme;
    };
    const std::vector<Cas> cas{
        {"message inconnu", "formater-le-disque\n", false},
        {"casse différente", "ROUVRIR\n", false},
        {"fin de ligne Windows", "rouvrir\r\n", false},
        {"espace devant", " rouvrir\n", false},
        {"sans fin de ligne, puis le client s'en va", "rouvrir", true},
        {"sans fin de ligne, puis plus rien", "ouvrir-carnet", false},
        {"une ligne sans fin", std::string(100000, 'a'), false},
        {"rien du tout", "", false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const auto reponse = pendantLaBoucle([&] { return envoyerBrut(socket_, c.octets, c.clientFerme); });
        EXPECT_EQ(reponse.octets, "");
        if (!c.clientFerme) {
            EXPECT_TRUE(reponse.fermee) << "la principale ferme la connexion";
        }
    }
    // The primary still answers, and what it acted on is this message alone.
    const auto reponse = pendantLaBoucle([&] { return envoyerBrut(socket_, "ouvrir-carnet\nrouvrir\n"); });
    EXPECT_EQ(reponse.octets, "ok\n");
    ASSERT_TRUE(Essai::attendreQue([&] { return !recus_.empty(); }));
    Essai::tourner(0.05);
    EXPECT_EQ(recus_, std::vector{MessageInstance::ouvrirCarnet});
}

TEST_F(InstanceUniqueTest, UnDossierQuiNEstPasSurNeSertPasDInstance)
{
    const auto ouvert = dossier_ / "ouvert";
    fs::create_directory(ouvert);
    fs::permissions(ouvert, fs::perms::all);
    const auto prive = dossier_ / "prive";
    fs::create_directory(prive);
    const auto lien = dossier_ / "lien";
    fs::create_directory_symlink(prive, lien);
    const auto autrui = dossier_ / "autrui";
    fs::create_directory(autrui);
    const bool administrateur = ::geteuid() == 0;
    if (administrateur) {
        ASSERT_EQ(::chown(autrui.c_str(), 65534, 65534), 0);
    }

    struct Cas
    {
        fs::path socket;
        std::string raison;
    };
    std::vector<Cas> cas{
        {ouvert / "s", "le dossier « " + ouvert.string() + " » est modifiable par d'autres utilisateurs"},
        {lien / "s", "« " + lien.string() + " » n'est pas un dossier"},
        {dossier_ / "absent" / "encore" / "s", "le dossier « " + (dossier_ / "absent" / "encore").string() +
                                                   " » ne peut pas être créé (No such file or directory)"},
        {dossier_ / std::string(120, 'x'),
         "le chemin « " + (dossier_ / std::string(120, 'x')).string() + " » est trop long pour une socket"},
    };
    if (administrateur)
        cas.push_back({autrui / "s", "le dossier « " + autrui.string() + " » appartient à un autre utilisateur"});
    for (const auto& c : cas) {
        SCOPED_TRACE(c.socket.string());
        const auto resultat = InstanceUnique(c.socket).etablir(MessageInstance::rouvrir);
        EXPECT_EQ(resultat.issue, Issue::impossible);
        EXPECT_EQ(resultat.message, "Instance unique impossible à garantir : " + c.raison + ".");
        EXPECT_FALSE(fs::exists(c.socket));
    }

    // A missing folder is made, for the user alone.
    const auto nouveau = dossier_ / "nouveau";
    InstanceUnique instance(nouveau / "instance.socket");
    ASSERT_EQ(instance.etablir(MessageInstance::rouvrir).issue, Issue::principale);
    EXPECT_EQ(fs::status(nouveau).permissions(), fs::perms::owner_all);
}

TEST_F(InstanceUniqueTest, UnAffluxDeConnexionsMuettesNeRetientQuUnNombreBorneDeDescripteurs)
{
    InstanceUnique principale(socket_, 2.0);
    ASSERT_EQ(principale.etablir(MessageInstance::rouvrir).issue, Issue::principale);
    ecouter(principale);

    std::vector<int> muettes;
    for (int i = 0; i < 3 * InstanceUnique::clientsSimultanesMax; ++i) {
        const int c = connecterSansRienDire(socket_);
        if (c >= 0) muettes.push_back(c);
    }
    ASSERT_GT(muettes.size(), static_cast<std::size_t>(InstanceUnique::clientsSimultanesMax));
    const auto ouvertes = [&] {
        return std::count_if(muettes.begin(), muettes.end(), [](int c) { return !fermeeEnFace(c); });
    };
    // Those beyond the bound are closed as they come; the others are kept until their delay runs out.
    EXPECT_TRUE(Essai::attendreQue([&] { return ouvertes() == InstanceUnique::clientsSimultanesMax; }, 1))
        << ouvertes() << " connexions gardées";
    Essai::tourner(0.2);
    EXPECT_EQ(ouvertes(), InstanceUnique::clientsSimultanesMax);
    for (const int c : muettes)
        ::close(c);

    // Once they are gone, a launch is served as usual.
    EXPECT_EQ(pendantLaBoucle([&] { return InstanceUnique(socket_).etablir(MessageInstance::ouvrirCarnet); }).issue,
              Issue::transmis);
    EXPECT_TRUE(Essai::attendreQue([&] { return recus_ == std::vector{MessageInstance::ouvrirCarnet}; }));
}

TEST_F(InstanceUniqueTest, SansDescripteurLibreLaPrincipaleResteALEcoute)
{
    InstanceUnique principale(socket_, 0.3);
    ASSERT_EQ(principale.etablir(MessageInstance::rouvrir).issue, Issue::principale);
    ecouter(principale);

    // Connections made by hand before the limit is lowered: taking them in needs descriptors the process
    // no longer has.
    std::vector<int> muettes;
    for (int i = 0; i < 40; ++i) {
        const int c = connecterSansRienDire(socket_);
        if (c >= 0) muettes.push_back(c);
    }
    ASSERT_FALSE(muettes.empty());
    {
        LimiteDeFichiers limite(static_cast<rlim_t>(*std::max_element(muettes.begin(), muettes.end()) + 16));
        ASSERT_TRUE(limite.reglee());
        // Every descriptor taken, then two given back: fewer than the connections waiting, and than the bound.
        std::vector<int> bouchons;
        for (int d; (d = ::dup(2)) >= 0;)
            bouchons.push_back(d);
        ASSERT_EQ(errno, EMFILE);
        for (int i = 0; i < 2 && !bouchons.empty(); ++i) {
            ::close(bouchons.back());
            bouchons.pop_back();
        }
        Essai::tourner(1.0);
        EXPECT_TRUE(fs::is_socket(socket_)) << "la socket est toujours là";
        for (const int d : bouchons)
            ::close(d);
    }
    for (const int c : muettes)
        ::close(c);

    EXPECT_EQ(pendantLaBoucle([&] { return InstanceUnique(socket_).etablir(MessageInstance::ouvrirCarnet); }).issue,
              Issue::transmis);
    EXPECT_TRUE(Essai::attendreQue([&] { return recus_ == std::vector{MessageInstance::ouvrirCarnet}; }));
}

TEST_F(InstanceUniqueTest, LeCheminParDefautEstDansLeDossierDExecutionDeLUtilisateur)
{
    const std::string uid = std::to_string(::geteuid());
    const auto deSecours = fs::temp_directory_path() / ("zidedevovozez-" + uid) / "instance.socket";
    struct Cas
    {
        const char* nom;
        std::optional<std::string> dossierDExecution;
        fs::path attendu;
    };
    const std::vector<Cas> cas{
        {"dossier d'exécution", dossier_.chemin().string(), dossier_ / ("zidedevovozez-" + uid + ".socket")},
        {"aucun", std::nullopt, deSecours},
        {"vide", "", deSecours},
        {"relatif", "run/user", deSecours},
        {"absent", (dossier_ / "absent").string(), deSecours},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Essai::DossiersPersonnelsTemporaires dossiers({.execution = c.dossierDExecution});
        EXPECT_EQ(InstanceUnique::cheminParDefaut(), c.attendu);
    }
}

TEST_F(InstanceUniqueTest, DeuxProcessusReelsEtUnePrincipaleTueeDontLaPlaceEstReprise)
{
    const std::string programme = ZDZ_PROGRAMME_INSTANCE;
    const auto lancer = [&](const char* message) {
        return std::make_unique<Essai::Processus>(std::vector<std::string>{programme, socket_.string(), message, "2"});
    };
    auto premiere = lancer("rouvrir");
    ASSERT_EQ(premiere->lireLigne(10), "principale");

    EXPECT_TRUE(Essai::executer({programme, socket_.string(), "rouvrir", "2"}, {}, 10))
        << "le second lancement transmet et sort avec le statut 0";
    EXPECT_EQ(premiere->lireLigne(5), "reçu rouvrir");
    // The answer is the primary's (which has no session): the launch says so, and ends with status 1.
    EXPECT_FALSE(Essai::executer({programme, socket_.string(), "ouvrir-carnet", "2"}, {}, 10));
    Essai::Processus carnet({programme, socket_.string(), "ouvrir-carnet", "2"});
    EXPECT_EQ(carnet.lireLigne(10), "hors-seance");
    EXPECT_EQ(premiere->lireLigne(5), "reçu ouvrir-carnet");
    EXPECT_EQ(premiere->lireLigne(5), "reçu ouvrir-carnet");

    // Killed without a chance to clean up: its socket stays behind.
    ::kill(premiere->pid(), SIGKILL);
    ASSERT_TRUE(Essai::attendreQue([&] { return !premiere->enVie(); }));
    EXPECT_TRUE(fs::is_socket(socket_));

    auto reprise = lancer("rouvrir");
    EXPECT_EQ(reprise->lireLigne(10), "principale");
    EXPECT_TRUE(Essai::executer({programme, socket_.string(), "rouvrir", "2"}, {}, 10));
    EXPECT_EQ(reprise->lireLigne(5), "reçu rouvrir");
}

} // namespace
