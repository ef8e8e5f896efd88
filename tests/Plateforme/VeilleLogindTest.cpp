#include "Plateforme/VeilleLogind.hpp"

#include "Fondation/PlanificateurManuel.hpp"
#include "Plateforme/support/InhibiteursLogind.hpp"
#include "Signaux/Sources/support/BureauFactice.hpp"
#include "Signaux/Sources/support/EspionDBus.hpp"
#include "Signaux/Sources/support/Processus.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <filesystem>
#include <gtest/gtest.h>

using Plateforme::VeilleLogind;

namespace {

const QString cheminGestionnaire = QStringLiteral("/org/freedesktop/login1");
const QString interfaceGestionnaire = QStringLiteral("org.freedesktop.login1.Manager");

/// A private bus playing the system bus, logind played on it by the fake desktop, and the object under test on
/// a connection of its own; what it tells is written down as text ("veille", "réveil", "extinction").
class VeilleLogindTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Essai::assurerApplicationQt();
        std::string erreur;
        bus_ = Essai::BusDeTest::demarrer(erreur);
        if (!bus_) GTEST_SKIP() << erreur;
        bureau_ = std::make_unique<Essai::BureauFactice>(QString::fromStdString(bus_->adresse()));
        ASSERT_TRUE(bureau_->offrirLogind());
        connexion_ = QDBusConnection::connectToBus(QString::fromStdString(bus_->adresse()), nomConnexion_);
        ASSERT_TRUE(connexion_.isConnected());
        veille_ = std::make_unique<VeilleLogind>(connexion_, planificateur_);
        ASSERT_TRUE(veille_->estBranchee());
        ecoutes_[0] = veille_->extinctionAnnoncee.connecter([this] { recus_.push_back("extinction"); });
        ecoutes_[1] =
            veille_->veille.connecter([this](bool enVeille) { recus_.push_back(enVeille ? "veille" : "réveil"); });
    }

    void TearDown() override
    {
        veille_.reset();
        QDBusConnection::disconnectFromBus(nomConnexion_);
        bureau_.reset();
    }

    /// Sends logind's manager signal `nom` from `bus`.
    static void emettre(QDBusConnection& bus, const QString& nom, bool valeur)
    {
        auto signal = QDBusMessage::createSignal(cheminGestionnaire, interfaceGestionnaire, nom);
        signal << valeur;
        bus.send(signal);
    }

    /// Waits until `attendus` things have been told; returns them (and forgets them).
    std::vector<std::string> attendre(std::size_t attendus)
    {
        Essai::attendreQue([&] { return recus_.size() >= attendus; });
        return std::exchange(recus_, {});
    }

    const QString nomConnexion_ = QStringLiteral("veille-logind");
    Fondation::PlanificateurManuel planificateur_;
    std::unique_ptr<Essai::BusDeTest> bus_;
    std::unique_ptr<Essai::BureauFactice> bureau_;
    QDBusConnection connexion_{QString()};
    std::unique_ptr<VeilleLogind> veille_;
    Fondation::Connexion ecoutes_[2];
    std::vector<std::string> recus_;
};

using T = std::vector<std::string>;

TEST_F(VeilleLogindTest, DitLaVeilleLeReveilEtLExtinctionMaisPasUneExtinctionAnnulee)
{
    bureau_->emettrePrepareForSleep(true);
    bureau_->emettrePrepareForSleep(false);
    emettre(bureau_->bus(), QStringLiteral("PrepareForShutdown"), false);
    emettre(bureau_->bus(), QStringLiteral("PrepareForShutdown"), true);
    EXPECT_EQ(attendre(3), (T{"veille", "réveil", "extinction"}));
}

TEST_F(VeilleLogindTest, LesMemesSignauxVenusDUnAutreQueLogindSontIgnores)
{
    const QString nomImposteur = QStringLiteral("imposteur");
    auto imposteur = QDBusConnection::connectToBus(QString::fromStdString(bus_->adresse()), nomImposteur);
    ASSERT_TRUE(imposteur.isConnected());
    emettre(imposteur, QStringLiteral("PrepareForShutdown"), true);
    emettre(imposteur, QStringLiteral("PrepareForSleep"), true);
    // A call answered by the bus after the two signals: the bus has routed them before it answers.
    ASSERT_TRUE(imposteur.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.login1")).value());
    bureau_->emettrePrepareForSleep(false);
    EXPECT_EQ(attendre(1), T{"réveil"});
    QDBusConnection::disconnectFromBus(nomImposteur);
}

TEST(VeilleLogindSansBus, NeSeBrancheARienNiNeRetientSansEchouer)
{
    Essai::assurerApplicationQt();
    Fondation::PlanificateurManuel planificateur;
    VeilleLogind veille{QDBusConnection(QString()), planificateur};
    EXPECT_FALSE(veille.estBranchee());
    veille.retenir(true);
    Essai::tourner(0.05);
    EXPECT_FALSE(veille.retardTenu());
}

/// A private bus playing the system bus with logind played by python-dbusmock's template, which hands out real
/// inhibitor descriptors and forgets an inhibitor when its descriptor is closed; the object under test on a
/// connection of its own.
class RetardLogindTest : public ::testing::Test
{
protected:
    using Inhibiteur = Essai::InhibiteurLogind;

    void SetUp() override
    {
        Essai::assurerApplicationQt();
        // The system's interpreter, where the Debian package puts dbusmock, rather than one earlier in PATH.
        const std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
        if (python == "python3" && !Essai::programmeDisponible(python)) GTEST_SKIP() << "python3 est introuvable";
        std::string erreur;
        bus_ = Essai::BusDeTest::demarrer(erreur);
        if (!bus_) GTEST_SKIP() << erreur;
        connexion_ = QDBusConnection::connectToBus(QString::fromStdString(bus_->adresse()), nomConnexion_);
        ASSERT_TRUE(connexion_.isConnected());
        logind_ = std::make_unique<Essai::Processus>(
            std::vector<std::string>{python, "-m", "dbusmock", "--system", "--template", "logind"},
            std::map<std::string, std::string>{{"DBUS_SYSTEM_BUS_ADDRESS", bus_->adresse()}});
        const bool present = Essai::attendreQue(
            [&] {
                return connexion_.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.login1")).value();
            },
            10);
        if (!present) GTEST_SKIP() << "python3-dbusmock n'a pas pu jouer logind (paquet python3-dbusmock absent ?)";
        veille_ = std::make_unique<VeilleLogind>(connexion_, planificateur_, QStringLiteral("Zidedevovozez"),
                                                 QStringLiteral("Enregistrer la séance en cours"));
        ASSERT_TRUE(veille_->estBranchee());
    }

    void TearDown() override
    {
        veille_.reset();
        logind_.reset();
        QDBusConnection::disconnectFromBus(nomConnexion_);
    }

    /// What logind holds now.
    std::vector<Inhibiteur> inhibiteurs() { return Essai::inhibiteursLogind(connexion_); }

    /// Waits until logind holds exactly `n` inhibitors.
    bool attendreInhibiteurs(std::size_t n)
    {
        return Essai::attendreQue([&] { return inhibiteurs().size() == n; });
    }

    /// Has the played logind emit one of its manager's signals with a boolean.
    void emettre(const QString& nom, bool valeur)
    {
        auto appel =
            QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"), cheminGestionnaire,
                                           QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("EmitSignal"));
        appel << interfaceGestionnaire << nom << QStringLiteral("b")
              << QVariant::fromValue(QVariantList{QVariant::fromValue(QDBusVariant(valeur))});
        const QDBusMessage reponse = connexion_.call(appel, QDBus::Block, 5000);
        ASSERT_EQ(reponse.type(), QDBusMessage::ReplyMessage) << reponse.errorMessage().toStdString();
    }

    const Inhibiteur attendu{"shutdown:sleep", "Zidedevovozez", "Enregistrer la séance en cours", "delay"};
    const QString nomConnexion_ = QStringLiteral("retard-logind");
    Fondation::PlanificateurManuel planificateur_;
    std::unique_ptr<Essai::BusDeTest> bus_;
    QDBusConnection connexion_{QString()};
    std::unique_ptr<Essai::Processus> logind_;
    std::unique_ptr<VeilleLogind> veille_;
};

TEST_F(RetardLogindTest, UnSeulRetardTenuTantQuIlEstDemandeEtRelacheAussitotApres)
{
    EXPECT_TRUE(inhibiteurs().empty());
    veille_->retenir(true);
    veille_->retenir(true);
    ASSERT_TRUE(Essai::attendreQue([&] { return veille_->retardTenu(); }));
    EXPECT_EQ(inhibiteurs(), std::vector<Inhibiteur>{attendu});
    veille_->retenir(true);
    Essai::tourner(0.1);
    EXPECT_EQ(inhibiteurs().size(), 1u) << "asked again while held: still one";

    veille_->retenir(false);
    EXPECT_FALSE(veille_->retardTenu()) << "let go at once";
    EXPECT_TRUE(attendreInhibiteurs(0));
}

TEST_F(RetardLogindTest, UnRetardArriveQuandIlNEstPlusVouluEstRelacheALArrivee)
{
    veille_->retenir(true);
    veille_->retenir(false);
    // Logind answers the call after it: the lock it hands out must not stay held.
    Essai::tourner(0.5);
    EXPECT_FALSE(veille_->retardTenu());
    EXPECT_TRUE(attendreInhibiteurs(0));
}

TEST_F(RetardLogindTest, LaVeilleEstEntendueRetardTenuPuisLeRetardRevientAuReveil)
{
    veille_->retenir(true);
    ASSERT_TRUE(attendreInhibiteurs(1));
    std::vector<bool> tenuPendant;
    auto ecoute = veille_->veille.connecter([&](bool) { tenuPendant.push_back(veille_->retardTenu()); });

    emettre(QStringLiteral("PrepareForSleep"), true);
    ASSERT_TRUE(Essai::attendreQue([&] { return tenuPendant.size() == 1; }));
    EXPECT_TRUE(tenuPendant[0]) << "the listeners write what they must while the system waits";
    EXPECT_TRUE(attendreInhibiteurs(0)) << "then the system may sleep";

    emettre(QStringLiteral("PrepareForSleep"), false);
    ASSERT_TRUE(Essai::attendreQue([&] { return tenuPendant.size() == 2; }));
    EXPECT_TRUE(attendreInhibiteurs(1)) << "taken again on waking, the session still running";
    EXPECT_EQ(inhibiteurs(), std::vector<Inhibiteur>{attendu});
}

TEST_F(RetardLogindTest, LExtinctionEstAnnonceeRetardTenuEtUneExtinctionAnnuleeLeReprend)
{
    veille_->retenir(true);
    ASSERT_TRUE(attendreInhibiteurs(1));
    std::vector<bool> tenuPendant;
    // As the application does: the session is ended and recorded, and the lock no longer asked for.
    auto ecoute = veille_->extinctionAnnoncee.connecter([&] {
        tenuPendant.push_back(veille_->retardTenu());
        veille_->retenir(false);
    });
    emettre(QStringLiteral("PrepareForShutdown"), true);
    ASSERT_TRUE(Essai::attendreQue([&] { return tenuPendant.size() == 1; }));
    EXPECT_TRUE(tenuPendant[0]);
    EXPECT_TRUE(attendreInhibiteurs(0));

    // Without a listener that lets go, the lock goes at the next turn all the same; a power-off called off
    // takes it again.
    ecoute.deconnecter();
    veille_->retenir(true);
    emettre(QStringLiteral("PrepareForShutdown"), false);
    ASSERT_TRUE(attendreInhibiteurs(1));
    emettre(QStringLiteral("PrepareForShutdown"), true);
    EXPECT_TRUE(attendreInhibiteurs(0));
    emettre(QStringLiteral("PrepareForShutdown"), false);
    EXPECT_TRUE(attendreInhibiteurs(1));
}

/// The lock asked of a logind that is missing, refuses, leaves or comes back: a private bus playing the system bus,
/// logind played (or not) by the fake desktop, every `Inhibit` call counted by a monitor of the bus, time after a
/// refusal moved by hand.
class RelanceLogindTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Essai::assurerApplicationQt();
        std::string erreur;
        bus_ = Essai::BusDeTest::demarrer(erreur);
        if (!bus_) GTEST_SKIP() << erreur;
        espion_ = Essai::EspionDBus::demarrer(
            bus_->adresse(), {"type='method_call',interface='org.freedesktop.login1.Manager',member='Inhibit'"},
            erreur);
        if (!espion_) GTEST_SKIP() << erreur;
        bureau_ = std::make_unique<Essai::BureauFactice>(QString::fromStdString(bus_->adresse()));
        connexion_ = QDBusConnection::connectToBus(QString::fromStdString(bus_->adresse()), nomConnexion_);
        ASSERT_TRUE(connexion_.isConnected());
        veille_ = std::make_unique<VeilleLogind>(connexion_, planificateur_);
    }

    void TearDown() override
    {
        veille_.reset();
        QDBusConnection::disconnectFromBus(nomConnexion_);
        bureau_.reset();
    }

    enum class Quoi
    {
        retenir,
        lacher,
        avancer,
        logindArrive,
        logindPart,
        logindRevient,
        veille,
        reveil,
    };
    struct Etape
    {
        const char* etape;
        Quoi quoi;
        /// Seconds to move on (`avancer`); whether logind grants the lock from now on (`logindArrive`,
        /// `logindRevient`).
        double secondes = 0;
        bool accorde = false;
        /// The `Inhibit` calls made since the start, and whether the lock is held, after the step.
        int demandes = 0;
        bool tenu = false;
    };

    /// Runs the steps; after each, lets the event loop run until the calls expected have come, and a while more to
    /// catch any call that should not.
    void derouler(const std::vector<Etape>& etapes)
    {
        for (const Etape& e : etapes) {
            SCOPED_TRACE(e.etape);
            switch (e.quoi) {
            case Quoi::retenir:
                veille_->retenir(true);
                break;
            case Quoi::lacher:
                veille_->retenir(false);
                break;
            case Quoi::avancer:
                planificateur_.avancer(e.secondes);
                break;
            case Quoi::logindArrive:
                bureau_->accorderInhibition = e.accorde;
                ASSERT_TRUE(bureau_->offrirLogind());
                break;
            case Quoi::logindPart:
                ASSERT_TRUE(bureau_->retirer(QStringLiteral("org.freedesktop.login1")));
                break;
            case Quoi::logindRevient:
                bureau_->accorderInhibition = e.accorde;
                ASSERT_TRUE(bureau_->rendre(QStringLiteral("org.freedesktop.login1")));
                break;
            case Quoi::veille:
            case Quoi::reveil:
                bureau_->emettrePrepareForSleep(e.quoi == Quoi::veille);
                break;
            }
            Essai::attendreQue([&] { return espion_->appels(connexion_, "Inhibit") >= e.demandes; });
            Essai::tourner(0.1);
            EXPECT_EQ(espion_->appels(connexion_, "Inhibit"), e.demandes);
            EXPECT_EQ(veille_->retardTenu(), e.tenu);
        }
    }

    const QString nomConnexion_ = QStringLiteral("relance-logind");
    Fondation::PlanificateurManuel planificateur_;
    std::unique_ptr<Essai::BusDeTest> bus_;
    std::unique_ptr<Essai::EspionDBus> espion_;
    std::unique_ptr<Essai::BureauFactice> bureau_;
    QDBusConnection connexion_{QString()};
    std::unique_ptr<VeilleLogind> veille_;
};

TEST_F(RelanceLogindTest, SansLogindUneDemandeParAttenteEtLeRetardDesQuIlArrive)
{
    derouler({
        {"a session starts: asked once, the bus answers that no one owns the name", Quoi::retenir, 0, false, 1},
        {"not asked again before the first wait is over", Quoi::avancer, 4.9, false, 1},
        {"after 5 s", Quoi::avancer, 0.1, false, 2},
        {"then after 10 s", Quoi::avancer, 10, false, 3},
        {"then after 20 s", Quoi::avancer, 19.9, false, 3},
        {"", Quoi::avancer, 0.1, false, 4},
        {"logind starts: asked at once, and the lock is held", Quoi::logindArrive, 0, true, 5, true},
        {"held: never asked again", Quoi::avancer, 600, false, 5, true},
    });
}

TEST_F(RelanceLogindTest, UnLogindQuiRefuseEstRedemandeApresLAttenteOuPourUneRaisonNouvelle)
{
    derouler({
        {"logind is there but refuses", Quoi::logindArrive, 0, false, 0},
        {"a session starts", Quoi::retenir, 0, false, 1},
        {"asked again while the session asks: nothing", Quoi::retenir, 0, false, 1},
        {"after 5 s", Quoi::avancer, 5, false, 2},
        {"10 s later", Quoi::avancer, 10, false, 3},
        {"the session ends", Quoi::lacher, 0, false, 3},
        {"its wait ends without a call", Quoi::avancer, 600, false, 3},
        {"a new session asks at once", Quoi::retenir, 0, false, 4},
        {"the sleep: nothing to let go", Quoi::veille, 0, false, 4},
        {"woken: asked at once", Quoi::reveil, 0, false, 5},
        {"logind restarts, refusing still: asked at once", Quoi::logindPart, 0, false, 5},
        {"", Quoi::logindRevient, 0, false, 6},
        {"back to the first wait", Quoi::avancer, 5, false, 7},
        {"logind restarts and grants it", Quoi::logindPart, 0, false, 7},
        {"", Quoi::logindRevient, 0, true, 8, true},
        {"the wait that ran ends without a call", Quoi::avancer, 600, false, 8, true},
        {"logind leaves: its lock went with it", Quoi::logindPart, 0, false, 8},
        {"not asked of an empty bus meanwhile", Quoi::avancer, 600, false, 8},
        {"logind back: taken again", Quoi::logindRevient, 0, true, 9, true},
    });
}

} // namespace
