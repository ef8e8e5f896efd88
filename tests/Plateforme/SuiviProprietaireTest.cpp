// Who owns a name on a private bus, followed from the bus's announcements alone.

#include "Plateforme/SuiviProprietaire.hpp"

#include "Signaux/Sources/support/EspionDBus.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"

#include <QDBusConnectionInterface>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using Plateforme::SuiviProprietaire;

namespace {

class SuiviProprietaireTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Essai::assurerApplicationQt();
        std::string erreur;
        bus_ = Essai::BusDeTest::demarrer(erreur);
        if (!bus_) GTEST_SKIP() << erreur;
        suivant_ = QDBusConnection::connectToBus(QString::fromStdString(bus_->adresse()), nomSuivant_);
        service_ = QDBusConnection::connectToBus(QString::fromStdString(bus_->adresse()), nomService_);
        ASSERT_TRUE(suivant_.isConnected() && service_.isConnected());
    }

    void TearDown() override
    {
        QDBusConnection::disconnectFromBus(nomService_);
        QDBusConnection::disconnectFromBus(nomSuivant_);
    }

    /// Follows `nom` on the test's connection, writing down what it hears; returns once the bus has taken the
    /// subscription (a call answered after it, on the same connection).
    std::unique_ptr<SuiviProprietaire> suivre(const QString& nom)
    {
        auto suivi = std::make_unique<SuiviProprietaire>(suivant_, nom);
        ecoutes_.push_back(suivi->arrivee.connecter([this] { entendu_.push_back("arrivée"); }));
        ecoutes_.push_back(suivi->depart.connecter([this] { entendu_.push_back("départ"); }));
        EXPECT_TRUE(suivant_.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus")).value());
        return suivi;
    }

    /// Waits until `n` announcements were heard, then a while more for any other; returns them (and forgets them).
    std::vector<std::string> entendu(std::size_t n)
    {
        Essai::attendreQue([&] { return entendu_.size() >= n; });
        Essai::tourner(0.05);
        return std::exchange(entendu_, {});
    }

    const QString nomSuivant_ = QStringLiteral("suivant");
    const QString nomService_ = QStringLiteral("service-suivi");
    const QString nom_ = QStringLiteral("org.exemple.Suivi");
    std::unique_ptr<Essai::BusDeTest> bus_;
    QDBusConnection suivant_{QString()};
    QDBusConnection service_{QString()};
    std::vector<Fondation::Connexion> ecoutes_;
    std::vector<std::string> entendu_;
};

using T = std::vector<std::string>;

TEST_F(SuiviProprietaireTest, DitChaqueArriveeEtChaqueDepartDuNomSeulementEtSansRienDemander)
{
    std::string erreur;
    auto espion = Essai::EspionDBus::demarrer(
        bus_->adresse(), {"type='method_call',interface='org.freedesktop.DBus',member='GetNameOwner'"}, erreur);
    if (!espion) GTEST_SKIP() << erreur;
    auto suivi = suivre(nom_);
    ASSERT_TRUE(suivi->estBranche());
    EXPECT_EQ(espion->appels(suivant_, "GetNameOwner"), 0) << "the owner is never asked: nothing waits";

    ASSERT_TRUE(service_.registerService(QStringLiteral("org.exemple.Autre")));
    ASSERT_TRUE(service_.registerService(nom_));
    EXPECT_EQ(entendu(1), T{"arrivée"}) << "another name tells nothing";
    ASSERT_TRUE(service_.unregisterService(nom_));
    EXPECT_EQ(entendu(1), T{"départ"});
    ASSERT_TRUE(service_.registerService(nom_));
    EXPECT_EQ(entendu(1), T{"arrivée"});
    // Its owner quits without a word: the bus tells.
    service_ = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(nomService_);
    EXPECT_EQ(entendu(1), T{"départ"});
}

TEST_F(SuiviProprietaireTest, DetruitDansSaPropreAnnonceOuAvantLaConnexionIlNeLaisseRienDerriereLui)
{
    // Ended from inside its own announcement, as a service stopped by what it hears.
    auto suivi = suivre(nom_);
    auto fin = suivi->arrivee.connecter([&] { suivi.reset(); });
    ASSERT_TRUE(service_.registerService(nom_));
    ASSERT_TRUE(Essai::attendreQue([&] { return !suivi; }));
    ASSERT_TRUE(service_.unregisterService(nom_));
    Essai::tourner(0.1);
    EXPECT_EQ(entendu_, T{"arrivée"}) << "nothing heard once it is gone";

    // Its watcher gone for good before the connection closes: closing it must not reach the watcher (a dangling
    // subscription there crashes the process).
    auto autre = suivre(nom_);
    autre.reset();
    Essai::tourner(0.1);
    QDBusConnection::disconnectFromBus(nomSuivant_);
    suivant_ = QDBusConnection(QString());
    Essai::tourner(0.1);
}

TEST(SuiviProprietaireSansBus, NeSuitRien)
{
    Essai::assurerApplicationQt();
    SuiviProprietaire suivi(QDBusConnection(QString()), QStringLiteral("org.exemple.Suivi"));
    EXPECT_FALSE(suivi.estBranche());
}

} // namespace
