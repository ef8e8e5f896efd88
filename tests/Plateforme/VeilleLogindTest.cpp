#include "Plateforme/VeilleLogind.hpp"

#include "Signaux/Sources/support/BureauFactice.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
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

TEST(VeilleLogindSansBus, NeSeBrancheARienSansEchouer)
{
    Essai::assurerApplicationQt();
    VeilleLogind veille{QDBusConnection(QString())};
    EXPECT_FALSE(veille.estBranchee());
}

} // namespace
