#include "Plateforme/VeilleLogind.hpp"

#include "Plateforme/support/InhibiteursLogind.hpp"
#include "Signaux/Sources/support/BureauFactice.hpp"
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
        veille_ = std::make_unique<VeilleLogind>(connexion_);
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
    VeilleLogind veille{QDBusConnection(QString())};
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
        veille_ = std::make_unique<VeilleLogind>(connexion_, QStringLiteral("Zidedevovozez"),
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

} // namespace
