#include "Signaux/Sources/SourceVerrouillage.hpp"

#include "Signaux/Sources/support/BureauDeTest.hpp"
#include "Signaux/Sources/support/Impression.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <xcb/dpms.h>

using namespace Signaux;
using Essai::BureauFactice;
using ::testing::UnorderedElementsAre;

namespace {

/// A private bus that plays both the system bus (logind) and the session bus (screen savers), with the
/// desktop's services played by `bureau`, and the source under test on a connection of its own.
class SourceVerrouillageTest : public Essai::BureauDeTest
{
protected:
    void SetUp() override { demarrerBus(QStringLiteral("source-verrouillage")); }

    void TearDown() override
    {
        source_.reset();
        Essai::BureauDeTest::TearDown();
    }

    void demarrer(std::string idSession = {})
    {
        source_ = std::make_unique<SourceVerrouillage>(connexion_, connexion_, nullptr, std::move(idSession));
        source_->demarrer([this](const Releve& releve) { recus_.push_back(releve); });
    }

    /// Waits for the next pushed readings until `attendus` have come; returns what came (and forgets it).
    std::vector<Releve> attendre(std::size_t attendus = 1)
    {
        Essai::attendreQue([&] { return recus_.size() >= attendus; });
        return std::exchange(recus_, {});
    }

    /// Waits for what a start tells of a session that is neither locked nor asleep; the source then follows
    /// the session.
    void attendreEtatInitial()
    {
        EXPECT_THAT(attendre(2), UnorderedElementsAre(Releve::macEnVeille(false), Releve::verrouillage(false)));
    }

    std::unique_ptr<SourceVerrouillage> source_;
    std::vector<Releve> recus_;
};

using V = std::vector<Releve>;

TEST_F(SourceVerrouillageTest, SuitLaSessionDeLogindEtNeSignaleQueLesChangementsDeLEtatCombine)
{
    ASSERT_TRUE(bureau_->offrirLogind());
    demarrer();
    // Told even though nothing is locked: the observer may hold a lock it missed the end of while stopped.
    attendreEtatInitial();

    bureau_->definirVerrou(true);
    EXPECT_EQ(attendre(), V{Releve::verrouillage(true)});

    // Switched away while locked, then unlocked while still switched away: the user is not back yet. The
    // next change that matters is the switch back, and it must be the only reading.
    bureau_->definirActive(false);
    bureau_->definirVerrou(false);
    bureau_->definirActive(true);
    EXPECT_EQ(attendre(), V{Releve::verrouillage(false)});

    // Switched back to a session whose lock screen is still up: still locked.
    bureau_->definirActive(false);
    EXPECT_EQ(attendre(), V{Releve::verrouillage(true)});
    bureau_->definirVerrou(true);
    bureau_->definirActive(true);
    bureau_->definirVerrou(false);
    EXPECT_EQ(attendre(), V{Releve::verrouillage(false)});
}

TEST_F(SourceVerrouillageTest, LesDemandesLockEtUnlockVerrouillentEtDeverrouillent)
{
    ASSERT_TRUE(bureau_->offrirLogind());
    demarrer();
    attendreEtatInitial();
    bureau_->emettreLock();
    EXPECT_EQ(attendre(), V{Releve::verrouillage(true)});
    bureau_->emettreUnlock();
    EXPECT_EQ(attendre(), V{Releve::verrouillage(false)});
}

TEST_F(SourceVerrouillageTest, LaVeilleDuSystemeVientDePrepareForSleep)
{
    ASSERT_TRUE(bureau_->offrirLogind());
    demarrer();
    attendreEtatInitial();
    bureau_->emettrePrepareForSleep(true);
    EXPECT_EQ(attendre(), V{Releve::macEnVeille(true)});
    bureau_->emettrePrepareForSleep(false);
    EXPECT_EQ(attendre(), V{Releve::macEnVeille(false)});
}

TEST_F(SourceVerrouillageTest, UneSessionDejaVerrouilleeAuDemarrageEstSignalee)
{
    ASSERT_TRUE(bureau_->offrirLogind());
    bureau_->definirVerrou(true);
    demarrer();
    EXPECT_THAT(attendre(2), UnorderedElementsAre(Releve::macEnVeille(false), Releve::verrouillage(true)));
}

TEST_F(SourceVerrouillageTest, SansSessionPourLeProcessusLaSessionDeLEnvironnementEstSuivie)
{
    ASSERT_TRUE(bureau_->offrirLogind());
    bureau_->connaitLePid = false;
    demarrer(BureauFactice::idSession.toStdString());
    attendreEtatInitial();
    bureau_->definirVerrou(true);
    EXPECT_EQ(attendre(), V{Releve::verrouillage(true)});
}

TEST_F(SourceVerrouillageTest, LesEconomiseursDEcranComptentCommeUnVerrou)
{
    ASSERT_TRUE(bureau_->offrirLogind());
    ASSERT_TRUE(bureau_->offrirEconomiseur(false));
    ASSERT_TRUE(bureau_->offrirEconomiseur(true));
    demarrer();
    attendreEtatInitial();
    ASSERT_TRUE(Essai::attendreQue([&] { return bureau_->lecturesEconomiseur >= 2; }));
    Essai::tourner(0.05);
    EXPECT_TRUE(recus_.empty()) << "des économiseurs au repos ne changent rien";

    bureau_->activerEconomiseur(true, true);
    EXPECT_EQ(attendre(), V{Releve::verrouillage(true)});
    // Both up, then the GNOME one down: the other one still holds the lock.
    bureau_->activerEconomiseur(false, true, QStringLiteral("/ScreenSaver"));
    bureau_->activerEconomiseur(true, false);
    bureau_->definirVerrou(true);
    bureau_->activerEconomiseur(false, false);
    bureau_->definirVerrou(false);
    EXPECT_EQ(attendre(), V{Releve::verrouillage(false)});
}

TEST_F(SourceVerrouillageTest, UnEconomiseurDejaActifAuDemarrageEstSignale)
{
    ASSERT_TRUE(bureau_->offrirEconomiseur(true, true));
    demarrer();
    EXPECT_EQ(attendre(), V{Releve::verrouillage(true)});
}

TEST_F(SourceVerrouillageTest, SansLogindNiEconomiseurRienNEstSignaleEtRienNAttend)
{
    demarrer();
    Essai::tourner(0.1);
    EXPECT_TRUE(recus_.empty());
    // The services appear after the start: the screen saver is asked at once, its first state told as the start
    // tells it, and its signals are heard (the source follows the name), which also shows that the failed calls
    // left it working.
    ASSERT_TRUE(bureau_->offrirEconomiseur(false));
    EXPECT_EQ(attendre(), V{Releve::verrouillage(false)});
    bureau_->activerEconomiseur(false, true);
    EXPECT_EQ(attendre(), V{Releve::verrouillage(true)});
}

TEST_F(SourceVerrouillageTest, UnEconomiseurQuiSEnVaRendLEcranEtUnLogindQuiRevientEstRelu)
{
    ASSERT_TRUE(bureau_->offrirLogind());
    demarrer();
    attendreEtatInitial();
    // A screen saver that starts with its lock screen up.
    ASSERT_TRUE(bureau_->offrirEconomiseur(true, true));
    EXPECT_EQ(attendre(), V{Releve::verrouillage(true)});
    // The screen saver dies with its lock screen up: nothing holds the screen any more.
    ASSERT_TRUE(bureau_->retirer(QStringLiteral("org.gnome.ScreenSaver")));
    EXPECT_EQ(attendre(), V{Releve::verrouillage(false)});
    // Back, and up: asked at once.
    ASSERT_TRUE(bureau_->rendre(QStringLiteral("org.gnome.ScreenSaver")));
    EXPECT_EQ(attendre(), V{Releve::verrouillage(true)});
    bureau_->activerEconomiseur(true, false);
    EXPECT_EQ(attendre(), V{Releve::verrouillage(false)});

    // Logind restarts while the session was locked meanwhile: what it knows is read again.
    const int lectures = bureau_->lecturesSession;
    ASSERT_TRUE(bureau_->retirer(QStringLiteral("org.freedesktop.login1")));
    bureau_->definirVerrou(true);
    ASSERT_TRUE(bureau_->rendre(QStringLiteral("org.freedesktop.login1")));
    EXPECT_THAT(attendre(2), UnorderedElementsAre(Releve::macEnVeille(false), Releve::verrouillage(true)));
    EXPECT_GT(bureau_->lecturesSession, lectures);
}

TEST_F(SourceVerrouillageTest, ArreteeElleNeSignalePlusRien)
{
    ASSERT_TRUE(bureau_->offrirLogind());
    demarrer();
    attendreEtatInitial();
    source_->arreter();
    source_->arreter();
    bureau_->definirVerrou(true);
    bureau_->emettrePrepareForSleep(true);

    // A second source on the same bus hears the next signal: by then the first would have heard them all.
    std::vector<Releve> temoin;
    SourceVerrouillage seconde(connexion_, connexion_, nullptr, {});
    seconde.demarrer([&](const Releve& releve) { temoin.push_back(releve); });
    ASSERT_TRUE(Essai::attendreQue([&] { return temoin.size() >= 2; }));
    bureau_->emettrePrepareForSleep(false);
    ASSERT_TRUE(Essai::attendreQue(
        [&] { return std::find(temoin.begin(), temoin.end(), Releve::macEnVeille(false)) != temoin.end(); }));
    EXPECT_TRUE(recus_.empty());

    // Started again, it tells what changed while it was stopped: the lock, and the wake.
    source_->demarrer([this](const Releve& releve) { recus_.push_back(releve); });
    EXPECT_THAT(attendre(2), UnorderedElementsAre(Releve::macEnVeille(false), Releve::verrouillage(true)));
}

TEST(SourceVerrouillageSansServeur, SansBusNiServeurXElleNeSignaleRien)
{
    Essai::assurerApplicationQt();
    SourceVerrouillage source(QDBusConnection(QString()), QDBusConnection(QString()), nullptr, {});
    std::vector<Releve> recus;
    source.demarrer([&](const Releve& releve) { recus.push_back(releve); });
    Essai::tourner(0.05);
    EXPECT_TRUE(source.releves().empty());
    source.arreter();
    EXPECT_TRUE(recus.empty());
}

TEST(SourceVerrouillageX11, UnServeurSansDpmsNeDonneRienEtGardeSaConnexion)
{
    Essai::assurerApplicationQt();
    std::string erreur;
    auto xvfb = Essai::XvfbDeTest::demarrer(erreur);
    if (!xvfb) GTEST_SKIP() << erreur;
    auto x11 = Plateforme::ConnexionX11::ouvrir(xvfb->affichage());
    ASSERT_TRUE(x11);
    ASSERT_FALSE(x11->aExtension(&xcb_dpms_id)) << "ce serveur a DPMS : l'essai suppose un Xvfb sans DPMS";

    SourceVerrouillage source(QDBusConnection(QString()), QDBusConnection(QString()), x11, {});
    EXPECT_TRUE(source.releves().empty());
    EXPECT_TRUE(source.releves().empty());
    // A request of the missing extension would have made the server close the connection.
    EXPECT_TRUE(x11->estValide());
    EXPECT_NE(x11->atome("_NET_ACTIVE_WINDOW"), static_cast<xcb_atom_t>(XCB_ATOM_NONE));
    EXPECT_TRUE(x11->estValide());
}

} // namespace
