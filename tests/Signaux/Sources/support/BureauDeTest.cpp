/*
 * Starts the private X server and bus for desktop tests, skipping the test if either cannot start,
 * and takes them down again with clients released before their servers.
 */
#include "Signaux/Sources/support/BureauDeTest.hpp"

namespace Essai {

void BureauDeTest::demarrerX()
{
    assurerApplicationQt();
    std::string erreur;
    xvfb_ = XvfbDeTest::demarrer(erreur);
    if (!xvfb_) GTEST_SKIP() << erreur;
}

void BureauDeTest::demarrerBus(const QString& nomConnexion, const std::filesystem::path& services)
{
    assurerApplicationQt();
    std::string erreur;
    bus_ = BusDeTest::demarrer(erreur, services);
    if (!bus_) GTEST_SKIP() << erreur;
    const QString adresse = QString::fromStdString(bus_->adresse());
    bureau_ = std::make_unique<BureauFactice>(adresse);
    ASSERT_TRUE(bureau_->bus().isConnected());
    nomConnexion_ = nomConnexion;
    connexion_ = QDBusConnection::connectToBus(adresse, nomConnexion_);
    ASSERT_TRUE(connexion_.isConnected());
}

void BureauDeTest::demarrerXEtBus(const QString& nomConnexion)
{
    demarrerX();
    if (!IsSkipped()) demarrerBus(nomConnexion);
}

void BureauDeTest::TearDown()
{
    if (!nomConnexion_.isEmpty()) {
        // Qt keeps a named connection open while a QDBusConnection still refers to it, so the
        // member is replaced before the name is disconnected.
        connexion_ = QDBusConnection(QString());
        QDBusConnection::disconnectFromBus(nomConnexion_);
    }
    bureau_.reset();
    bus_.reset();
    xvfb_.reset();
}

} // namespace Essai
