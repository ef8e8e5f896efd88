/*
 * Checks that showing a file is asked of the desktop's file manager over D-Bus, and that the
 * containing folder is opened instead when no manager or no bus is there. The fixture starts a
 * private bus for each test; the fake manager and the code under test join it as two separate
 * clients. Requests are recorded by the fake, folder openings by a callback, and the bus tests run
 * the event loop until one of the two shows up.
 */
#include "RozuriruveUI/RevelerFichier.hpp"

#include "Signaux/Sources/support/Serveurs.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <gtest/gtest.h>

using namespace RozuriruveUI;

namespace {

const QString serviceGestionnaire = QStringLiteral("org.freedesktop.FileManager1");
const QString cheminGestionnaire = QStringLiteral("/org/freedesktop/FileManager1");

/// A file manager that records what it is asked to show.
class GestionnaireFactice : public QDBusVirtualObject
{
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connexion) override
    {
        // Returning false tells Qt that the call was not handled, so only ShowItems on this
        // interface is recorded.
        if (message.interface() != serviceGestionnaire || message.member() != QLatin1String("ShowItems")) return false;
        const auto arguments = message.arguments();
        // value() yields an empty variant for a missing argument, so a call that is too short is
        // recorded as empty instead of reading out of range.
        montres.push_back(arguments.value(0).toStringList());
        identifiants.push_back(arguments.value(1).toString());
        // A virtual object receives raw messages and must answer them itself; without this reply
        // the caller would wait until its timeout.
        connexion.send(message.createReply());
        return true;
    }
    std::vector<QStringList> montres;
    std::vector<QString> identifiants;
};

/// A private session bus; the file manager is published on it only when a test asks.
class RevelerFichierTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string erreur;
        bus_ = Essai::BusDeTest::demarrer(erreur);
        // Skipping here bypasses the test body but not TearDown, which is why TearDown checks the
        // pointer too.
        if (!bus_) GTEST_SKIP() << erreur;
        adresse_ = QString::fromStdString(bus_->adresse());
    }
    void TearDown() override
    {
        if (!bus_) return;
        // Qt keeps connections by name. Dropping both names makes the next test connect to its own
        // new bus instead of getting this one back.
        QDBusConnection::disconnectFromBus("gestionnaire");
        QDBusConnection::disconnectFromBus("application");
    }
    void publier()
    {
        auto cote = QDBusConnection::connectToBus(adresse_, "gestionnaire");
        // The object is registered before the service name, so whoever sees the name finds an
        // object ready to answer.
        ASSERT_TRUE(cote.registerVirtualObject(cheminGestionnaire, &gestionnaire_));
        ASSERT_TRUE(cote.registerService(serviceGestionnaire));
    }
    QDBusConnection application() { return QDBusConnection::connectToBus(adresse_, "application"); }

    std::unique_ptr<Essai::BusDeTest> bus_;
    QString adresse_;
    GestionnaireFactice gestionnaire_;
    std::vector<QUrl> ouverts_;
};

TEST_F(RevelerFichierTest, LeGestionnaireDeFichiersMontreLeFichierChoisi)
{
    publier();
    revelerFichier("/tmp/Zidedevovozez essai/journal 2024.json", application(),
                   [this](const QUrl& url) { ouverts_.push_back(url); });
    ASSERT_TRUE(Essai::attendreQue([&] { return !gestionnaire_.montres.empty(); }));
    // The path travels as a file URI, with each space encoded as %20, in a list of one.
    EXPECT_EQ(gestionnaire_.montres[0], QStringList{"file:///tmp/Zidedevovozez%20essai/journal%202024.json"});
    EXPECT_EQ(gestionnaire_.identifiants[0], "");
    // Answered: no folder is opened as well.
    Essai::tourner(0.1);
    EXPECT_TRUE(ouverts_.empty());
}

TEST_F(RevelerFichierTest, SansGestionnaireLeDossierSOuvre)
{
    revelerFichier("/tmp/essai/../journal.json", application(), [this](const QUrl& url) { ouverts_.push_back(url); });
    ASSERT_TRUE(Essai::attendreQue([&] { return !ouverts_.empty(); }));
    // The ".." is resolved before the parent is taken: /tmp/essai/../journal.json is
    // /tmp/journal.json, whose folder is /tmp.
    EXPECT_EQ(ouverts_[0], QUrl::fromLocalFile("/tmp"));
}

TEST(RevelerFichierSansBusTest, SansBusLeDossierSOuvreAussitot)
{
    std::vector<QUrl> ouverts;
    // No connection was opened under this name, so the object is disconnected. The event loop is
    // not run afterwards: the folder must be opened before the call returns.
    revelerFichier("/var/log/journal.txt", QDBusConnection("aucune"), [&](const QUrl& url) { ouverts.push_back(url); });
    EXPECT_EQ(ouverts, (std::vector<QUrl>{QUrl::fromLocalFile("/var/log")}));
}

} // namespace
