#include "RozuriruveUI/CurseurAuRepos.hpp"

#include "commun/qt/ApplicationEssai.hpp"

#include <QGuiApplication>
#include <QLineEdit>
#include <QStyleHints>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <memory>

using namespace RozuriruveUI;
using namespace std::chrono_literals;

namespace {

/// Counts the timer events of a field and of its private parts: the caret's blink is one of them.
struct CompteurMinuteries : QObject
{
    int n = 0;
    bool eventFilter(QObject*, QEvent* evenement) override
    {
        if (evenement->type() == QEvent::Timer) ++n;
        return false;
    }
};

/// Makes `compteur` count the timer events of `champ` and of its parts.
template <typename Champ> void compterLesMinuteries(Champ& champ, CompteurMinuteries& compteur)
{
    champ.installEventFilter(&compteur);
    for (QObject* partie : champ.template findChildren<QObject*>())
        partie->installEventFilter(&compteur);
}

/// How many timer events the field gets over `duree`: none at all is what a field at rest shows, however slowly
/// the machine runs.
template <typename Champ> int minuteriesPendant(Champ& champ, std::chrono::milliseconds duree)
{
    CompteurMinuteries compteur;
    compterLesMinuteries(champ, compteur);
    QTest::qWait(static_cast<int>(duree.count()));
    return compteur.n;
}

/// Whether the field gets a timer event: a blinking caret's comes within half the flash time, but a busy machine
/// can hold the process past any fixed window (and a fixed wait that ends during such a pause never looks at the
/// timers that came due in it), so the event itself is waited for; the bound only ends a test whose field never
/// blinks.
template <typename Champ> bool cligne(Champ& champ)
{
    CompteurMinuteries compteur;
    compterLesMinuteries(champ, compteur);
    return QTest::qWaitFor([&] { return compteur.n > 0; }, 10000);
}

struct CurseurAuReposTest : testing::Test
{
    void SetUp() override
    {
        clignotement = QGuiApplication::styleHints()->cursorFlashTime();
        QGuiApplication::styleHints()->setCursorFlashTime(500);
    }
    void TearDown() override { QGuiApplication::styleHints()->setCursorFlashTime(clignotement); }

    template <typename Champ> std::unique_ptr<Champ> champAvecLeClavier()
    {
        auto champ = std::make_unique<Champ>();
        champ->show();
        champ->activateWindow();
        champ->setFocus();
        Essai::traiterEvenements();
        EXPECT_TRUE(champ->hasFocus());
        return champ;
    }

    int clignotement = 0;
};

} // namespace

TEST_F(CurseurAuReposTest, LeCurseurSeReposeApresLeDelaiEtRepartALaToucheSuivante)
{
    // The one-line field (the notebook) and the multi-line one (the intention) blink through different parts of Qt.
    auto essayer = [&]<typename Champ>(Champ& champ, const char* nom) {
        SCOPED_TRACE(nom);
        CurseurAuRepos repos(700ms);
        EXPECT_TRUE(cligne(champ)) << "the caret blinks at first";

        ASSERT_TRUE(QTest::qWaitFor([&] { return repos.auRepos(); }, 3000));
        EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), 0);
        EXPECT_EQ(minuteriesPendant(champ, 600ms), 0) << "nothing wakes the field at rest";

        QTest::keyClick(&champ, Qt::Key_A);
        EXPECT_FALSE(repos.auRepos());
        EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), 500);
        EXPECT_TRUE(cligne(champ)) << "blinking again";

        // A click counts as coming back too.
        ASSERT_TRUE(QTest::qWaitFor([&] { return repos.auRepos(); }, 3000));
        QTest::mouseClick(&champ, Qt::LeftButton);
        EXPECT_FALSE(repos.auRepos());
        EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), 500);
    };
    auto ligne = champAvecLeClavier<QLineEdit>();
    essayer(*ligne, "QLineEdit");
    EXPECT_EQ(ligne->text(), "a") << "the key itself goes through";
    auto texte = champAvecLeClavier<QTextEdit>();
    essayer(*texte, "QTextEdit");
    EXPECT_EQ(texte->toPlainText(), "a");
}

TEST_F(CurseurAuReposTest, RienNeChangeSurUnBureauQuiNeFaitPasClignoterEtLaFinRendLeClignotement)
{
    {
        CurseurAuRepos repos(50ms);
        ASSERT_TRUE(QTest::qWaitFor([&] { return repos.auRepos(); }, 2000));
    }
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), 500) << "given back when it goes";

    QGuiApplication::styleHints()->setCursorFlashTime(0);
    CurseurAuRepos repos(50ms);
    QTest::qWait(200);
    EXPECT_FALSE(repos.auRepos());
    auto ligne = champAvecLeClavier<QLineEdit>();
    QTest::keyClick(ligne.get(), Qt::Key_B);
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), 0) << "the desktop's choice stays";
}
