// The desktop's appearance read from a portal played by the test on a private bus: the reader never waits for
// it, applies its answers whenever they come, stands in what it said last time meanwhile, and remembers it.

#include "Plateforme/PortailApparence.hpp"

#include "Plateforme/Apparence.hpp"
#include "Plateforme/SouvenirApparence.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"
#include "commun/DossierTemporaire.hpp"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QThread>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <vector>

using Plateforme::Apparence;
using Plateforme::PortailApparence;
using Plateforme::SouvenirApparence;

namespace {

const QString servicePortail = QStringLiteral("org.freedesktop.portal.Desktop");
const QString cheminPortail = QStringLiteral("/org/freedesktop/portal/desktop");
const QString interfaceReglages = QStringLiteral("org.freedesktop.portal.Settings");
const QString espaceApparence = QStringLiteral("org.freedesktop.appearance");
const QString espaceGnome = QStringLiteral("org.gnome.desktop.interface");

/// How the portal answers `Read`.
enum class Maniere
{
    /// With the value, in one variant as the portal's documentation says.
    directe,
    /// With the value wrapped in a second variant, as older portals do.
    emballee,
    /// Not yet: the calls are kept until `liberer()` answers them with the values of that moment.
    retenue,
};

/// Answers `Read` from its table (a setting it does not have: the portal's NotFound error; `erreurs`: that error
/// instead of any answer), and announces changes. Lives on a thread of its own, like a real service.
class PortailFactice : public QDBusVirtualObject
{
public:
    void regler(const QString& espace, const QString& cle, const QVariant& valeur)
    {
        QMutexLocker verrou(&verrou_);
        reglages_[{espace, cle}] = valeur;
    }
    void repondre(Maniere maniere)
    {
        QMutexLocker verrou(&verrou_);
        maniere_ = maniere;
    }
    /// Every call answered with this error from now on.
    void echouer(const QString& erreur)
    {
        QMutexLocker verrou(&verrou_);
        erreur_ = erreur;
    }
    /// Answers the calls kept so far.
    void liberer()
    {
        QMutexLocker verrou(&verrou_);
        for (const auto& [message, connexion] : retenues_)
            connexion.send(reponse(message));
        retenues_.clear();
    }
    int lectures() const
    {
        QMutexLocker verrou(&verrou_);
        return lectures_;
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connexion) override
    {
        if (message.interface() != interfaceReglages || message.member() != QLatin1String("Read")) return false;
        QMutexLocker verrou(&verrou_);
        ++lectures_;
        if (maniere_ == Maniere::retenue)
            retenues_.emplace_back(message, connexion);
        else
            connexion.send(reponse(message));
        return true;
    }

private:
    QDBusMessage reponse(const QDBusMessage& message) const
    {
        if (!erreur_.isEmpty()) return message.createErrorReply(erreur_, QStringLiteral("refusé"));
        const auto arguments = message.arguments();
        const auto trouve = reglages_.find({arguments.value(0).toString(), arguments.value(1).toString()});
        if (trouve == reglages_.end())
            return message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                                            QStringLiteral("Requested setting not found"));
        const QVariant valeur = QVariant::fromValue(QDBusVariant(trouve->second));
        return message.createReply(maniere_ == Maniere::emballee ? QVariant::fromValue(QDBusVariant(valeur)) : valeur);
    }

    mutable QMutex verrou_;
    std::map<std::pair<QString, QString>, QVariant> reglages_;
    Maniere maniere_ = Maniere::directe;
    QString erreur_;
    std::vector<std::pair<QDBusMessage, QDBusConnection>> retenues_;
    int lectures_ = 0;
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

    /// The desktop's two settings: 1 dark / 2 light / 0 no preference, and the animations.
    void reglerBureau(uint schema, bool animations)
    {
        portail_.regler(espaceApparence, "color-scheme", QVariant::fromValue(schema));
        portail_.regler(espaceGnome, "enable-animations", animations);
    }

    QDBusConnection lecteur() { return QDBusConnection::connectToBus(adresse_, "lecteur"); }

    std::filesystem::path souvenir() const { return dossier_ / "cache" / "apparence.json"; }

    std::unique_ptr<Essai::BusDeTest> bus_;
    QString adresse_;
    std::unique_ptr<QDBusConnection> cotePortail_;
    QThread filPortail_;
    PortailFactice portail_;
    Essai::DossierTemporaire dossier_;
};

TEST_F(PortailApparenceTest, LaConstructionNAttendPasLePortailEtSaReponseSAppliqueQuandElleVient)
{
    reglerBureau(1, false);
    portail_.repondre(Maniere::retenue);
    publier();

    Apparence apparence;
    PortailApparence lecture(lecteur(), apparence, souvenir());
    // Both questions are on their way and none is answered: the construction has returned all the same.
    ASSERT_TRUE(Essai::attendreQue([&] { return portail_.lectures() == 2; }));
    EXPECT_TRUE(lecture.lectureEnCours());
    EXPECT_FALSE(apparence.sombre());
    EXPECT_FALSE(apparence.reduireMouvements());
    EXPECT_FALSE(SouvenirApparence::lire(souvenir())) << "nothing is remembered before the portal has spoken";

    portail_.liberer();
    ASSERT_TRUE(Essai::attendreQue([&] { return apparence.sombre() && apparence.reduireMouvements(); }));
    EXPECT_FALSE(lecture.lectureEnCours());
    EXPECT_EQ(SouvenirApparence::lire(souvenir()), (SouvenirApparence{true, true}));
}

TEST_F(PortailApparenceTest, CeQueLePortailAditLaDerniereFoisTientLieuDeReponseJusquACeQuIlReponde)
{
    struct Cas
    {
        const char* nom;
        std::optional<SouvenirApparence> souvenir;
        /// How the portal answers (an error instead of any answer, when given), or no portal at all.
        bool portail;
        Maniere maniere;
        QString erreur;
        uint schema;
        bool animations;
        /// Dark and reduced motion while the answer is awaited, then once it came.
        std::pair<bool, bool> avant, apres;
        SouvenirApparence retenu;
    };
    const QString sansReponse = QStringLiteral("org.freedesktop.DBus.Error.NoReply");
    const QString echec = QStringLiteral("org.freedesktop.DBus.Error.Failed");
    const Cas cas[] = {
        {"sans souvenir, un bureau sombre",
         std::nullopt,
         true,
         Maniere::directe,
         {},
         1,
         false,
         {false, false},
         {true, true},
         {true, true}},
        {"un bureau devenu clair",
         SouvenirApparence{true, true},
         true,
         Maniere::directe,
         {},
         2,
         true,
         {true, true},
         {false, false},
         {false, false}},
        {"une valeur emballée deux fois",
         SouvenirApparence{false, false},
         true,
         Maniere::emballee,
         {},
         1,
         false,
         {false, false},
         {true, true},
         {true, true}},
        {"sans préférence",
         SouvenirApparence{true, std::nullopt},
         true,
         Maniere::directe,
         {},
         0,
         true,
         {true, false},
         {false, false},
         {std::nullopt, false}},
        {"un portail qui refuse",
         SouvenirApparence{true, true},
         true,
         Maniere::directe,
         echec,
         1,
         false,
         {true, true},
         {false, false},
         {std::nullopt, std::nullopt}},
        {"pas de portail",
         SouvenirApparence{true, true},
         false,
         Maniere::directe,
         {},
         1,
         false,
         {true, true},
         {false, false},
         {std::nullopt, std::nullopt}},
        // A portal that lets the call expire says nothing of the desktop: what it said last time stays.
        {"un portail qui laisse l'appel expirer",
         SouvenirApparence{true, false},
         true,
         Maniere::directe,
         sansReponse,
         2,
         false,
         {true, false},
         {true, false},
         {true, false}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        std::filesystem::remove(souvenir());
        if (c.souvenir) {
            ASSERT_TRUE(c.souvenir->ecrire(souvenir()));
        }
        reglerBureau(c.schema, c.animations);
        portail_.repondre(Maniere::retenue);
        portail_.echouer(c.erreur);
        if (c.portail) publier();

        {
            const int lectures = portail_.lectures();
            Apparence apparence;
            PortailApparence lecture(lecteur(), apparence, souvenir());
            EXPECT_EQ(std::pair(apparence.sombre(), apparence.reduireMouvements()), c.avant);
            if (c.portail) {
                ASSERT_TRUE(Essai::attendreQue([&] { return portail_.lectures() == lectures + 2; }));
                portail_.repondre(c.maniere);
                portail_.liberer();
            }
            ASSERT_TRUE(Essai::attendreQue([&] { return !lecture.lectureEnCours(); }));
            EXPECT_EQ(std::pair(apparence.sombre(), apparence.reduireMouvements()), c.apres);
            EXPECT_EQ(SouvenirApparence::lire(souvenir()), c.retenu);
        }
        cotePortail_->unregisterService(servicePortail);
        cotePortail_->unregisterObject(cheminPortail);
        QDBusConnection::disconnectFromBus("lecteur");
    }
}

TEST_F(PortailApparenceTest, LesChangementsDuBureauSeSuiventEnDirectEtSeRetiennent)
{
    reglerBureau(1, false);
    publier();

    Apparence apparence;
    PortailApparence lecture(lecteur(), apparence, souvenir());
    ASSERT_TRUE(Essai::attendreQue([&] { return apparence.sombre() && apparence.reduireMouvements(); }));

    int changements = 0;
    auto connexion = apparence.changement.connecter([&] { ++changements; });
    annoncer(espaceApparence, "color-scheme", QVariant::fromValue(2u));
    ASSERT_TRUE(Essai::attendreQue([&] { return !apparence.sombre(); }));
    annoncer(espaceGnome, "enable-animations", true);
    ASSERT_TRUE(Essai::attendreQue([&] { return !apparence.reduireMouvements(); }));
    EXPECT_EQ(SouvenirApparence::lire(souvenir()), (SouvenirApparence{false, false}));
    // "No preference" leaves the default; a setting of another namespace, or a value of the wrong type, changes
    // nothing.
    annoncer(espaceApparence, "color-scheme", QVariant::fromValue(1u));
    ASSERT_TRUE(Essai::attendreQue([&] { return apparence.sombre(); }));
    annoncer(espaceApparence, "color-scheme", QVariant::fromValue(0u));
    ASSERT_TRUE(Essai::attendreQue([&] { return !apparence.sombre(); }));
    annoncer(espaceApparence, "accent-color", QVariant::fromValue(1u));
    annoncer(espaceGnome, "enable-animations", QStringLiteral("false"));
    Essai::tourner(0.1);
    EXPECT_EQ(changements, 4);
    EXPECT_FALSE(apparence.reduireMouvements());
    EXPECT_EQ(SouvenirApparence::lire(souvenir()), (SouvenirApparence{std::nullopt, std::nullopt}));

    // An override set by a test or a capture hides the desktop's changes.
    apparence.forcerSombre(true);
    annoncer(espaceApparence, "color-scheme", QVariant::fromValue(2u));
    Essai::tourner(0.1);
    EXPECT_TRUE(apparence.sombre());
}

TEST_F(PortailApparenceTest, UnPortailVenuApresCoupEstInterrogeUneFois)
{
    reglerBureau(1, true);
    Apparence apparence;
    PortailApparence lecture(lecteur(), apparence, souvenir());
    ASSERT_TRUE(Essai::attendreQue([&] { return !lecture.lectureEnCours(); }));
    EXPECT_FALSE(apparence.sombre());

    publier();
    ASSERT_TRUE(Essai::attendreQue([&] { return apparence.sombre(); }));
    Essai::tourner(0.2);
    EXPECT_EQ(portail_.lectures(), 2) << "each setting asked once, when the portal took its name";
}

TEST_F(PortailApparenceTest, SansBusPersonneNeRepondEtLeSouvenirNeSertPas)
{
    ASSERT_TRUE((SouvenirApparence{true, true}).ecrire(souvenir()));
    Apparence apparence;
    PortailApparence lecture(QDBusConnection(QStringLiteral("aucun")), apparence, souvenir());
    EXPECT_FALSE(lecture.lectureEnCours());
    EXPECT_FALSE(apparence.sombre());
    EXPECT_FALSE(apparence.reduireMouvements());
}

} // namespace
