// The compositor's readers of the window in front, against KWin's scripting and GNOME Shell played on a private
// bus: what they ask, what they tell, and what they do not believe.

#include "Fondation/FichierAtomique.hpp"
#include "Fondation/PlanificateurManuel.hpp"
#include "Plateforme/ScriptKWin.hpp"
#include "Signaux/Sources/LecteurExtensionGnome.hpp"
#include "Signaux/Sources/LecteurScriptKWin.hpp"
#include "Signaux/Sources/support/BureauDeTest.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"

#include <QDBusPendingCall>
#include <gtest/gtest.h>

using namespace Signaux;

namespace {

using Devant = LecteurPremierPlan::Devant;
using Fenetre = LecteurPremierPlan::Fenetre;

/// The shipped script, from the source tree.
const std::filesystem::path modeleKWin = std::filesystem::path(ZDZ_SOURCE_DIR) / "resources/kwin/fenetre-active.js";

// Plays KWin on a private bus. Whatever a reader tells lands in recus_ in order, so the tests can
// check both the content and the number of the reports.
class LecteurScriptKWinTest : public Essai::BureauDeTest
{
protected:
    void SetUp() override
    {
        demarrerBus(QStringLiteral("lecteur-kwin"));
        // A skip or a fatal failure inside demarrerBus leaves that function alone, not this one,
        // so SetUp has to look at the outcome itself before asking anything of the desktop.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(bureau_->offrirKWin());
    }

    void demarrer(LecteurScriptKWin& lecteur)
    {
        // The callback captures the fixture. The readers are locals of the test bodies, so they
        // are destroyed before recus_ is.
        lecteur.demarrer([this](const Devant& devant) { recus_.push_back(devant); });
    }
    /// Waits until KWin has started the reader's script.
    bool scriptDemarre(const LecteurScriptKWin& lecteur)
    {
        // Indexing by a name that is not there yet gives an empty text, so this keeps waiting
        // until the script is listed with its content.
        return Essai::attendreQue([&] { return !bureau_->scriptsKWin()[lecteur.nomDuScript().toStdString()].empty(); });
    }

    // The reader's waits elapse when a test advances this scheduler, while Essai::tourner lets the
    // bus traffic through in real time. A test about a retry needs both.
    Fondation::PlanificateurManuel planificateur_;
    std::vector<Devant> recus_;
};

TEST_F(LecteurScriptKWinTest, LeScriptChargeDansKWinDitLaFenetreDevantEtEstRetireALArret)
{
    LecteurScriptKWin lecteur(connexion_, planificateur_, modeleKWin);
    demarrer(lecteur);
    ASSERT_TRUE(scriptDemarre(lecteur));
    const std::string nom = lecteur.nomDuScript().toStdString();
    const std::string script = bureau_->scriptsKWin()[nom];
    EXPECT_EQ(script.find("@SERVICE@"), std::string::npos) << "notre nom sur le bus y est inscrit";
    EXPECT_NE(script.find(connexion_.baseService().toStdString()), std::string::npos);
    // arreter has not been called yet, so the single unload recorded here was asked by the start
    // itself, under the very name the script is then loaded with.
    EXPECT_EQ(bureau_->dechargementsKWin(), std::vector<std::string>{nom}) << "un reste d'une exécution passée part";

    // The arguments are, in order: a window has the focus, it is an X11 one, its desktop file, its
    // class, its name and its process.
    ASSERT_TRUE(bureau_->appelerDepuisKWin(
        nom, QStringLiteral("Signaler"),
        {true, false, "org.gnome.TextEditor", "org.gnome.TextEditor", "gnome-text-editor", 0}));
    ASSERT_TRUE(Essai::attendreQue([&] { return recus_.size() == 1; }));
    // For a Wayland window the declared id stays empty and the name "gnome-text-editor" appears
    // nowhere. For the X11 window below, the desktop file "org.exemple.Notes" is kept as the
    // declared id. A process of 0 compares equal to a window built without one.
    EXPECT_EQ(recus_[0], (Devant{Fenetre{false, {{}, "org.gnome.TextEditor", "org.gnome.TextEditor"}}}));
    // The process comes as a script's number: an integer, or a double.
    ASSERT_TRUE(bureau_->appelerDepuisKWin(nom, QStringLiteral("Signaler"),
                                           {true, true, "org.exemple.Notes", "notes", "notes", 4242.0}));
    ASSERT_TRUE(bureau_->appelerDepuisKWin(nom, QStringLiteral("Signaler"), {false, false, "", "", "", 0}));
    // Two calls were sent without waiting in between, so the count goes from 1 to 3 and the two
    // checks below also show that their order is kept.
    ASSERT_TRUE(Essai::attendreQue([&] { return recus_.size() == 3; }));
    EXPECT_EQ(recus_[1], (Devant{Fenetre{true, {"org.exemple.Notes", "notes", "notes"}, 4242}}));
    // A first argument of false makes an empty Devant, whatever the other arguments hold: it is a
    // report that no window is in front, not a missing report.
    EXPECT_EQ(recus_[2], Devant{});

    lecteur.arreter();
    EXPECT_TRUE(Essai::attendreQue([&] { return bureau_->scriptsKWin().empty(); })) << "déchargé à l'arrêt";
    ASSERT_FALSE(bureau_->appelerDepuisKWin(nom, QStringLiteral("Signaler"), {true, false, "x", "x", "x", 0}));
    // The absence of a report cannot be waited for as a condition, so the loop runs for a moment
    // to let a stray one arrive before the count is checked.
    Essai::tourner(0.05);
    EXPECT_EQ(recus_.size(), 3u);
}

TEST_F(LecteurScriptKWinTest, SeulKWinEstCru)
{
    LecteurScriptKWin lecteur(connexion_, planificateur_, modeleKWin);
    demarrer(lecteur);
    ASSERT_TRUE(scriptDemarre(lecteur));
    // Another client of the bus calls the reader's object with a window of its choosing.
    const auto script = bureau_->scriptsKWin()[lecteur.nomDuScript().toStdString()];
    // The object path is read out of the loaded script. 16 is the length of the searched text, its
    // opening quote included, so debut falls on the first character of the path, and the next
    // quote ends it.
    const auto debut = script.find("const chemin = \"") + 16;
    const auto chemin = QString::fromStdString(script.substr(debut, script.find('"', debut) - debut));
    auto intrus = QDBusMessage::createMethodCall(connexion_.baseService(), chemin,
                                                 QStringLiteral("org.zidedevovozez.KWin"), QStringLiteral("Signaler"));
    // The types follow those of a genuine Signaler call, two booleans, three strings and an
    // integer, so that the sender is what sets this call apart.
    intrus << true << false << QString() << QStringLiteral("intrus") << QString() << 0;
    Essai::BusDeTest* bus = bus_.get();
    // A second named connection has its own unique name on the bus. Sending through connexion_
    // would make the reader's own connection the caller.
    auto autre = QDBusConnection::connectToBus(QString::fromStdString(bus->adresse()), QStringLiteral("intrus"));
    ASSERT_TRUE(autre.isConnected());
    // The call must not block: attendreQue has to run this thread's event loop while the call is
    // delivered and answered.
    QDBusPendingCall appel = autre.asyncCall(intrus, 2000);
    ASSERT_TRUE(Essai::attendreQue([&] { return appel.isFinished(); }));
    // An answer without error shows that the path, interface and signature were right. Without
    // this check, a mistyped path would also leave recus_ empty and the test would pass for the
    // wrong reason.
    EXPECT_FALSE(appel.isError()) << "l'appel arrive bien";
    Essai::tourner(0.05);
    EXPECT_TRUE(recus_.empty());
    // Qt keeps a named connection in its own table until it is disconnected by name; letting the
    // local variable go is not enough.
    QDBusConnection::disconnectFromBus(QStringLiteral("intrus"));
}

TEST_F(LecteurScriptKWinTest, UnScriptRefuseOuSansKWinLeLecteurNeRepondJamais)
{
    // An id of -1 makes the played KWin refuse the script. It is set before the reader starts,
    // since the start is what asks for the loading.
    bureau_->idScriptKWin = -1;
    LecteurScriptKWin refuse(connexion_, planificateur_, modeleKWin);
    demarrer(refuse);
    Essai::tourner(0.2);
    EXPECT_TRUE(bureau_->scriptsKWin().empty());
    EXPECT_TRUE(recus_.empty());
    // Both readers report into the same recus_, so the first is stopped before the second starts.
    refuse.arreter();

    // A model that cannot be read: nothing written, nothing asked of KWin, no failure either.
    LecteurScriptKWin sansModele(connexion_, planificateur_, "/chemin/qui/n/existe/pas.js");
    demarrer(sansModele);
    Essai::tourner(0.1);
    EXPECT_TRUE(recus_.empty());
}

TEST_F(LecteurScriptKWinTest, UnScriptRefuseEstRedemandeApresLAttenteEtRechargeQuandKWinRedemarre)
{
    bureau_->idScriptKWin = -1;
    LecteurScriptKWin lecteur(connexion_, planificateur_, modeleKWin);
    demarrer(lecteur);
    ASSERT_TRUE(Essai::attendreQue([&] { return bureau_->chargementsKWin == 1; }));
    Essai::tourner(0.1);
    EXPECT_EQ(bureau_->chargementsKWin.load(), 1) << "refused: not asked again at once";

    // KWin is made to accept before time moves, so that the second request, once it comes,
    // succeeds.
    bureau_->idScriptKWin = 7;
    // 4.9 s after the refusal the count must still be 1; the further 0.1 s completes the 5 s and
    // brings it to 2. The loop runs in between so that a request sent too early would be counted.
    planificateur_.avancer(4.9);
    Essai::tourner(0.1);
    EXPECT_EQ(bureau_->chargementsKWin.load(), 1);
    planificateur_.avancer(0.1);
    ASSERT_TRUE(scriptDemarre(lecteur)) << "asked again after 5 s";
    EXPECT_EQ(bureau_->chargementsKWin.load(), 2);

    // KWin restarts and runs none of our scripts: loaded into it at once, and its calls believed.
    ASSERT_TRUE(bureau_->redemarrerKWin());
    ASSERT_TRUE(scriptDemarre(lecteur));
    // The scheduler has not moved since the restart, so this third loading cannot come from the 5
    // s wait.
    EXPECT_EQ(bureau_->chargementsKWin.load(), 3);
    const std::string nom = lecteur.nomDuScript().toStdString();
    ASSERT_TRUE(bureau_->appelerDepuisKWin(nom, QStringLiteral("Signaler"), {true, false, "foot", "foot", "foot", 4242}));
    ASSERT_TRUE(Essai::attendreQue([&] { return recus_.size() == 1; }));

    // Stopped: neither a restart nor the end of a wait loads it again.
    lecteur.arreter();
    ASSERT_TRUE(bureau_->redemarrerKWin());
    // 600 s would cover many waits of 5 s, so a retry left pending by arreter would raise the
    // count above 3.
    planificateur_.avancer(600);
    Essai::tourner(0.2);
    EXPECT_EQ(bureau_->chargementsKWin.load(), 3);
    EXPECT_TRUE(bureau_->scriptsKWin().empty());
}

TEST(ScriptKWin, LeScriptLivreEstRempliDeNosNomsPartout)
{
    std::string modele;
    // lireFichier fills modele and returns a value that tests false on success.
    ASSERT_FALSE(Fondation::lireFichier(modeleKWin, modele));
    const auto script = Plateforme::ScriptKWin::preparer(modele, ":1.42", "/org/zidedevovozez/KWin/s3");
    // This also forbids any other '@' in the shipped script, even in one of its comments.
    EXPECT_EQ(script.find('@'), std::string::npos);
    EXPECT_NE(script.find("const service = \":1.42\";"), std::string::npos);
    EXPECT_NE(script.find("const chemin = \"/org/zidedevovozez/KWin/s3\";"), std::string::npos);
    EXPECT_EQ(Plateforme::ScriptKWin::preparer("@SERVICE@ @CHEMIN@ @SERVICE@", "a", "b"), "a b a");
}

// The shell is not offered here, because the tests differ on whether the extension is present from
// the start.
class LecteurExtensionGnomeTest : public Essai::BureauDeTest
{
protected:
    void SetUp() override { demarrerBus(QStringLiteral("lecteur-gnome")); }

    void demarrer(LecteurExtensionGnome& lecteur)
    {
        lecteur.demarrer([this](const Devant& devant) { recus_.push_back(devant); });
    }

    std::vector<Devant> recus_;
};

TEST_F(LecteurExtensionGnomeTest, LExtensionEstLueAuDemarrageEtSuivieEnsuite)
{
    ASSERT_TRUE(bureau_->offrirShellGnome(true));
    // The window is set before the reader exists, so the first report can only come from what the
    // reader asks at its start, not from a change it hears.
    bureau_->changerFenetreGnome(Essai::BureauFactice::FenetreGnome{false, QStringLiteral("org.gnome.TextEditor"),
                                                                    QStringLiteral("org.gnome.TextEditor"),
                                                                    QStringLiteral("org.gnome.TextEditor")});
    LecteurExtensionGnome lecteur(connexion_);
    demarrer(lecteur);
    ASSERT_TRUE(Essai::attendreQue([&] { return recus_.size() == 1; }));
    EXPECT_EQ(recus_[0],
              (Devant{Fenetre{false, {"org.gnome.TextEditor", "org.gnome.TextEditor", "org.gnome.TextEditor"}}}));

    bureau_->changerFenetreGnome(
        Essai::BureauFactice::FenetreGnome{true, {}, QStringLiteral("Notes-bin"), QStringLiteral("notes"), 4242});
    bureau_->changerFenetreGnome(std::nullopt);
    // The extension of an earlier version, which the shell keeps until the next login, does not give the process.
    bureau_->changerFenetreGnome(
        Essai::BureauFactice::FenetreGnome{false, {}, QStringLiteral("foot"), QStringLiteral("foot"), std::nullopt});
    // Three changes were made without waiting, and three more reports are expected: none may be
    // merged into the next.
    ASSERT_TRUE(Essai::attendreQue([&] { return recus_.size() == 4; }));
    // The desktop takes the class before the instance, while the indices hold the instance first,
    // hence "notes" ahead of "Notes-bin".
    EXPECT_EQ(recus_[1], (Devant{Fenetre{true, {{}, "notes", "Notes-bin"}, 4242}}));
    EXPECT_EQ(recus_[2], Devant{});
    EXPECT_EQ(recus_[3], (Devant{Fenetre{false, {{}, "foot", "foot"}, 0}}));

    lecteur.arreter();
    bureau_->changerFenetreGnome(std::nullopt);
    Essai::tourner(0.1);
    EXPECT_EQ(recus_.size(), 4u) << "arrêté, il n'écoute plus";
}

TEST_F(LecteurExtensionGnomeTest, UnShellLentARepondreEstAttenduAuDemarrage)
{
    // A shell drawing for several busy sessions answered in seconds; the window in front at the start is not lost
    // for it until the next change of focus.
    ASSERT_TRUE(bureau_->offrirShellGnome(true));
    bureau_->retarderLectureGnome(std::chrono::milliseconds(3000));
    bureau_->changerFenetreGnome(
        Essai::BureauFactice::FenetreGnome{false, {}, QStringLiteral("foot"), QStringLiteral("foot")});
    LecteurExtensionGnome lecteur(connexion_);
    demarrer(lecteur);
    // The limit is raised because the answer is held back for 3000 ms. No change follows the
    // start, so the report has to come from that late answer.
    ASSERT_TRUE(Essai::attendreQue([&] { return recus_.size() == 1; }, 10));
    EXPECT_EQ(recus_[0], (Devant{Fenetre{false, {{}, "foot", "foot"}}}));
}

TEST_F(LecteurExtensionGnomeTest, SansExtensionRienPuisActiveeEnCoursDeRouteElleEstEntendue)
{
    ASSERT_TRUE(bureau_->offrirShellGnome(false));
    LecteurExtensionGnome lecteur(connexion_);
    demarrer(lecteur);
    Essai::tourner(0.2);
    EXPECT_TRUE(recus_.empty()) << "pas d'extension : le lecteur se tait";

    ASSERT_TRUE(bureau_->activerExtensionGnome());
    bureau_->changerFenetreGnome(
        Essai::BureauFactice::FenetreGnome{false, {}, QStringLiteral("foot"), QStringLiteral("foot")});
    ASSERT_TRUE(Essai::attendreQue([&] { return recus_.size() == 1; }));
    // The first entry is already foot: enabling the extension told nothing by itself.
    EXPECT_EQ(recus_[0], (Devant{Fenetre{false, {{}, "foot", "foot"}}}));
}

} // namespace
