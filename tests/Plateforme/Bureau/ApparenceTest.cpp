#include "Plateforme/Apparence.hpp"

#include "Plateforme/PortailApparence.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>
#include <map>

using Plateforme::Apparence;

namespace {

TEST(ApparenceTest, LOverridePasseAvantLeBureauQuiPasseAvantLaValeurParDefaut)
{
    struct Cas
    {
        const char* nom;
        std::optional<bool> force;
        std::optional<bool> bureau;
        bool attendu;
    };
    const Cas cas[] = {
        {"rien : clair", std::nullopt, std::nullopt, false},
        {"le bureau préfère le sombre", std::nullopt, true, true},
        {"le bureau préfère le clair", std::nullopt, false, false},
        {"forcé sombre sur un bureau clair", true, false, true},
        {"forcé clair sur un bureau sombre", false, true, false},
        {"forcé sombre sans bureau", true, std::nullopt, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Apparence apparence;
        apparence.bureauSombre(c.bureau);
        apparence.forcerSombre(c.force);
        apparence.bureauReduction(c.bureau);
        apparence.forcerReduction(c.force);
        EXPECT_EQ(apparence.sombre(), c.attendu);
        EXPECT_EQ(apparence.reduireMouvements(), c.attendu);
    }
}

TEST(ApparenceTest, LeChangementNEstAnnonceQueQuandUneValeurEffectiveChange)
{
    Apparence apparence;
    int changements = 0;
    auto connexion = apparence.changement.connecter([&] { ++changements; });
    apparence.forcerSombre(true);
    EXPECT_EQ(changements, 1);
    apparence.bureauSombre(true); // hidden behind the override: nothing visible changes
    apparence.bureauSombre(false);
    EXPECT_EQ(changements, 1);
    apparence.forcerSombre(std::nullopt); // back to the desktop, which says light
    EXPECT_EQ(changements, 2);
    EXPECT_FALSE(apparence.sombre());
    apparence.bureauReduction(true);
    EXPECT_EQ(changements, 3);
}

TEST(ApparenceTest, UnePorteeSombreSeLitEnRemontantLArbreDesWidgets)
{
    Apparence apparence;
    QWidget fenetre;
    auto* panneau = new QWidget(&fenetre);
    auto* bouton = new QWidget(panneau);
    auto* voisin = new QWidget(&fenetre);
    Apparence::forcerSombre(*panneau);
    EXPECT_TRUE(apparence.estSombre(bouton));
    EXPECT_TRUE(apparence.estSombre(panneau));
    EXPECT_FALSE(apparence.estSombre(voisin));
    EXPECT_FALSE(apparence.estSombre(&fenetre));
    EXPECT_FALSE(apparence.estSombre(nullptr));
    // The application turning dark reaches everything outside the scope; removing the scope restores the rule.
    apparence.forcerSombre(true);
    EXPECT_TRUE(apparence.estSombre(voisin));
    apparence.forcerSombre(false);
    Apparence::forcerSombre(*panneau, false);
    EXPECT_FALSE(apparence.estSombre(bouton));
}

TEST(ApparenceTest, LesVariablesDOverrideSeLisentStrictement)
{
    EXPECT_EQ(Plateforme::lireApparence("sombre"), true);
    EXPECT_EQ(Plateforme::lireApparence("clair"), false);
    EXPECT_EQ(Plateforme::lireApparence("dark"), std::nullopt);
    EXPECT_EQ(Plateforme::lireApparence(nullptr), std::nullopt);
    EXPECT_EQ(Plateforme::lireDrapeau("1"), true);
    EXPECT_EQ(Plateforme::lireDrapeau("non"), false);
    EXPECT_EQ(Plateforme::lireDrapeau(""), std::nullopt);
}

// -- The desktop portal, played by this test on a private bus ---------------------------------------------------

const QString servicePortail = QStringLiteral("org.freedesktop.portal.Desktop");
const QString cheminPortail = QStringLiteral("/org/freedesktop/portal/desktop");
const QString interfaceReglages = QStringLiteral("org.freedesktop.portal.Settings");

/// Answers `Read` from its table, the value wrapped twice as older portals do, and announces changes. Lives on a
/// thread of its own so that the reader's blocking call can be answered.
class PortailFactice : public QDBusVirtualObject
{
public:
    void regler(const QString& espace, const QString& cle, const QVariant& valeur)
    {
        QMutexLocker verrou(&verrou_);
        reglages_[{espace, cle}] = valeur;
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connexion) override
    {
        if (message.interface() != interfaceReglages || message.member() != QLatin1String("Read")) return false;
        const auto arguments = message.arguments();
        QMutexLocker verrou(&verrou_);
        const auto trouve = reglages_.find({arguments.value(0).toString(), arguments.value(1).toString()});
        if (trouve == reglages_.end()) {
            connexion.send(message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                                                    QStringLiteral("Requested setting not found")));
            return true;
        }
        const QVariant interieur = QVariant::fromValue(QDBusVariant(trouve->second));
        connexion.send(message.createReply(QVariant::fromValue(QDBusVariant(interieur))));
        return true;
    }

private:
    QMutex verrou_;
    std::map<std::pair<QString, QString>, QVariant> reglages_;
};

class PortailApparenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string erreur;
        bus_ = Essai::BusDeTest::demarrer(erreur);
        if (!bus_) GTEST_SKIP() << erreur;
        adresse_ = QString::fromStdString(bus_->adresse());
        cotePortail_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(adresse_, "portail"));
        ASSERT_TRUE(cotePortail_->isConnected());
        filPortail_.start();
        portail_.moveToThread(&filPortail_);
    }

    void TearDown() override
    {
        if (!bus_) return;
        cotePortail_->unregisterObject(cheminPortail);
        filPortail_.quit();
        filPortail_.wait();
        cotePortail_.reset();
        QDBusConnection::disconnectFromBus("portail");
        QDBusConnection::disconnectFromBus("lecteur");
    }

    void publier()
    {
        ASSERT_TRUE(cotePortail_->registerVirtualObject(cheminPortail, &portail_));
        ASSERT_TRUE(cotePortail_->registerService(servicePortail));
    }

    void annoncer(const QString& espace, const QString& cle, const QVariant& valeur)
    {
        portail_.regler(espace, cle, valeur);
        QDBusMessage signal = QDBusMessage::createSignal(cheminPortail, interfaceReglages, "SettingChanged");
        signal << espace << cle << QVariant::fromValue(QDBusVariant(valeur));
        cotePortail_->send(signal);
    }

    QDBusConnection lecteur() { return QDBusConnection::connectToBus(adresse_, "lecteur"); }

    std::unique_ptr<Essai::BusDeTest> bus_;
    QString adresse_;
    std::unique_ptr<QDBusConnection> cotePortail_;
    QThread filPortail_;
    PortailFactice portail_;
};

TEST_F(PortailApparenceTest, LaPreferenceDuBureauSeLitAuDepartPuisSeSuitEnDirect)
{
    portail_.regler("org.freedesktop.appearance", "color-scheme", QVariant::fromValue(1u));
    portail_.regler("org.gnome.desktop.interface", "enable-animations", false);
    publier();

    Apparence apparence;
    Plateforme::PortailApparence lecture(lecteur(), apparence);
    EXPECT_TRUE(apparence.sombre());
    EXPECT_TRUE(apparence.reduireMouvements());

    int changements = 0;
    auto connexion = apparence.changement.connecter([&] { ++changements; });
    annoncer("org.freedesktop.appearance", "color-scheme", QVariant::fromValue(2u));
    ASSERT_TRUE(Essai::attendreQue([&] { return !apparence.sombre(); }));
    annoncer("org.gnome.desktop.interface", "enable-animations", true);
    ASSERT_TRUE(Essai::attendreQue([&] { return !apparence.reduireMouvements(); }));
    // "No preference" leaves the default; a setting of another namespace changes nothing.
    annoncer("org.freedesktop.appearance", "color-scheme", QVariant::fromValue(1u));
    ASSERT_TRUE(Essai::attendreQue([&] { return apparence.sombre(); }));
    annoncer("org.freedesktop.appearance", "color-scheme", QVariant::fromValue(0u));
    ASSERT_TRUE(Essai::attendreQue([&] { return !apparence.sombre(); }));
    annoncer("org.freedesktop.appearance", "accent-color", QVariant::fromValue(1u));
    Essai::tourner(0.1);
    EXPECT_EQ(changements, 4);

    // An override set by a test or a capture hides the desktop's changes.
    apparence.forcerSombre(true);
    annoncer("org.freedesktop.appearance", "color-scheme", QVariant::fromValue(2u));
    Essai::tourner(0.1);
    EXPECT_TRUE(apparence.sombre());
}

TEST_F(PortailApparenceTest, SansPortailOuSansReglageLeBureauNADAvis)
{
    {
        Apparence apparence;
        Plateforme::PortailApparence lecture(lecteur(), apparence);
        EXPECT_FALSE(apparence.sombre());
        EXPECT_FALSE(apparence.reduireMouvements());
    }
    publier(); // a portal that knows neither setting
    Apparence apparence;
    Plateforme::PortailApparence lecture(lecteur(), apparence);
    EXPECT_FALSE(apparence.sombre());
    EXPECT_FALSE(apparence.reduireMouvements());
    // A value of the wrong type is no opinion either.
    annoncer("org.gnome.desktop.interface", "enable-animations", QStringLiteral("false"));
    Essai::tourner(0.1);
    EXPECT_FALSE(apparence.reduireMouvements());
}

TEST(ApparencePartageeTest, SansBusDeSessionLApparencePartageeEstClaireEtEnMouvement)
{
    Apparence& partagee = Apparence::partagee();
    EXPECT_EQ(&partagee, &Apparence::partagee());
    EXPECT_FALSE(partagee.sombre());
    EXPECT_FALSE(partagee.reduireMouvements());
}

} // namespace
