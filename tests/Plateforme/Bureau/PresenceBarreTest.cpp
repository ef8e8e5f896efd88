// Whether the desktop shows a tray, learnt from a StatusNotifierWatcher played by the test on a private bus: never
// waiting for it, believing only a watcher that answers promptly, and asking again when the desktop changes.

#include "Plateforme/PresenceBarre.hpp"

#include "Signaux/Sources/support/Serveurs.hpp"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QThread>
#include <chrono>
#include <gtest/gtest.h>
#include <vector>

using Plateforme::PresenceBarre;
using namespace std::chrono_literals;

namespace {

const QString serviceVeilleur = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString cheminVeilleur = QStringLiteral("/StatusNotifierWatcher");

/// Answers "IsStatusNotifierHostRegistered" at once, or keeps the questions until `liberer()`.
class VeilleurFactice : public QDBusVirtualObject
{
public:
    void hote(bool present)
    {
        QMutexLocker verrou(&verrou_);
        hote_ = present;
    }
    /// Every question answered with an error from now on.
    void refuser(bool refuser)
    {
        QMutexLocker verrou(&verrou_);
        refuser_ = refuser;
    }
    void retenir(bool retenir)
    {
        QMutexLocker verrou(&verrou_);
        retenir_ = retenir;
    }
    void liberer()
    {
        QMutexLocker verrou(&verrou_);
        for (const auto& [message, connexion] : retenues_)
            connexion.send(reponse(message));
        retenues_.clear();
    }
    int questions() const
    {
        QMutexLocker verrou(&verrou_);
        return questions_;
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connexion) override
    {
        if (message.member() != QLatin1String("Get")) return false;
        QMutexLocker verrou(&verrou_);
        ++questions_;
        if (retenir_)
            retenues_.emplace_back(message, connexion);
        else
            connexion.send(reponse(message));
        return true;
    }

private:
    QDBusMessage reponse(const QDBusMessage& message) const
    {
        if (refuser_)
            return message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.Failed"), QStringLiteral("non"));
        return message.createReply(QVariant::fromValue(QDBusVariant(hote_)));
    }

    mutable QMutex verrou_;
    bool hote_ = true;
    bool retenir_ = false;
    bool refuser_ = false;
    int questions_ = 0;
    std::vector<std::pair<QDBusMessage, QDBusConnection>> retenues_;
};

class PresenceBarreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string erreur;
        bus_ = Essai::BusDeTest::demarrer(erreur);
        if (!bus_) GTEST_SKIP() << erreur;
        adresse_ = QString::fromStdString(bus_->adresse());
        coteVeilleur_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(adresse_, "veilleur"));
        ASSERT_TRUE(coteVeilleur_->isConnected());
        fil_.start();
        veilleur_.moveToThread(&fil_);
    }

    void TearDown() override
    {
        if (!bus_) return;
        coteVeilleur_->unregisterObject(cheminVeilleur);
        fil_.quit();
        fil_.wait();
        coteVeilleur_.reset();
        QDBusConnection::disconnectFromBus("veilleur");
        QDBusConnection::disconnectFromBus("application");
    }

    void publier()
    {
        ASSERT_TRUE(coteVeilleur_->registerVirtualObject(cheminVeilleur, &veilleur_));
        ASSERT_TRUE(coteVeilleur_->registerService(serviceVeilleur));
    }

    void annoncerHote(bool present)
    {
        veilleur_.hote(present);
        coteVeilleur_->send(QDBusMessage::createSignal(cheminVeilleur, serviceVeilleur,
                                                       present ? QStringLiteral("StatusNotifierHostRegistered")
                                                               : QStringLiteral("StatusNotifierHostUnregistered")));
    }

    /// `reponseRapide`: 1 h, every answer is prompt; 0, none is.
    std::unique_ptr<PresenceBarre> presence(std::chrono::milliseconds reponseRapide = 1h)
    {
        auto p = std::make_unique<PresenceBarre>(
            QDBusConnection::connectToBus(adresse_, "application"), [this] { return barreX11_; },
            PresenceBarre::Reglages{reponseRapide, 1ms, 4ms});
        connexions_.push_back(p->changement.connecter([this](bool presente) { annonces_.push_back(presente); }));
        p->demarrer();
        return p;
    }

    std::unique_ptr<Essai::BusDeTest> bus_;
    QString adresse_;
    std::unique_ptr<QDBusConnection> coteVeilleur_;
    QThread fil_;
    VeilleurFactice veilleur_;
    bool barreX11_ = false;
    std::vector<bool> annonces_;
    std::vector<Fondation::Connexion> connexions_;
};

TEST_F(PresenceBarreTest, UnVeilleurQuiRepondSansTarderMontreLaBarreQuandIlRepond)
{
    veilleur_.retenir(true);
    publier();
    auto p = presence();
    // Made at once, before any answer.
    ASSERT_TRUE(Essai::attendreQue([&] { return veilleur_.questions() == 1; }));
    EXPECT_FALSE(p->presente());
    veilleur_.liberer();
    ASSERT_TRUE(Essai::attendreQue([&] { return p->presente(); }));
    EXPECT_EQ(annonces_, std::vector<bool>{true});

    // The tray leaves, then comes back: asked again each time.
    veilleur_.retenir(false);
    annoncerHote(false);
    ASSERT_TRUE(Essai::attendreQue([&] { return !p->presente(); }));
    annoncerHote(true);
    ASSERT_TRUE(Essai::attendreQue([&] { return p->presente(); }));
    EXPECT_EQ(annonces_, (std::vector<bool>{true, false, true}));
}

TEST_F(PresenceBarreTest, SansVeilleurNiHoteLaBarreX11PrendLeRelais)
{
    const struct
    {
        const char* nom;
        bool veilleur;
        bool hote;
        bool refus;
        bool barreX11;
        bool presente;
    } cas[] = {
        {"ni veilleur ni barre X11", false, false, false, false, false},
        {"une barre X11 seule", false, false, false, true, true},
        {"un veilleur sans hôte, sans barre X11", true, false, false, false, false},
        {"un veilleur sans hôte et une barre X11", true, false, false, true, true},
        {"un veilleur qui refuse et une barre X11", true, true, true, true, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        if (c.veilleur) publier();
        veilleur_.hote(c.hote);
        veilleur_.refuser(c.refus);
        barreX11_ = c.barreX11;
        const int questions = veilleur_.questions();
        bool repondu = false;
        auto p = presence();
        auto fin = p->changement.connecter([&](bool) { repondu = true; });
        // Without a watcher, the bus answers for it; with one, it answers: either way the question is over once
        // it has been asked and the answer reached us, which a change, or a quiet while, shows.
        if (c.veilleur) {
            ASSERT_TRUE(Essai::attendreQue([&] { return veilleur_.questions() == questions + 1; }));
        }
        Essai::attendreQue([&] { return repondu; }, 0.5);
        EXPECT_EQ(p->presente(), c.presente);
        p.reset();
        coteVeilleur_->unregisterService(serviceVeilleur);
        coteVeilleur_->unregisterObject(cheminVeilleur);
        QDBusConnection::disconnectFromBus("application");
    }
}

TEST_F(PresenceBarreTest, UnVeilleurLentNEstPasCruEtEstRedemandeApresUnePause)
{
    publier();
    barreX11_ = true; // even an X11 tray waits: Qt would ask the slow watcher first
    auto p = presence(0ms);
    ASSERT_TRUE(Essai::attendreQue([&] { return veilleur_.questions() >= 3; }));
    EXPECT_FALSE(p->presente());
    EXPECT_TRUE(annonces_.empty());
}

TEST_F(PresenceBarreTest, UnVeilleurVenuApresEstInterroge)
{
    auto p = presence();
    Essai::tourner(0.1);
    EXPECT_FALSE(p->presente());
    publier();
    ASSERT_TRUE(Essai::attendreQue([&] { return p->presente(); }));
    EXPECT_EQ(veilleur_.questions(), 1);
}

TEST(PresenceBarreSansBusTest, RienNEstDemandeAvantLeDemarrageEtSeuleLaBarreX11Compte)
{
    for (const bool x11 : {false, true}) {
        int questions = 0;
        PresenceBarre p(QDBusConnection(QStringLiteral("aucun")),
                        [&] {
                            ++questions;
                            return x11;
                        },
                        {});
        EXPECT_EQ(questions, 0);
        EXPECT_FALSE(p.presente());
        p.demarrer();
        p.demarrer();
        EXPECT_EQ(questions, 1);
        EXPECT_EQ(p.presente(), x11);
    }
}

} // namespace
