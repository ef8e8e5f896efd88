/*
 * Checks the face shown during a session: its command rows, its warning, its clock and the count
 * of thoughts set aside. Each test brings the engine to a state, advances a simulated clock by
 * hand and reads the widgets back. Clicks go the other way, from a button to the engine, and the
 * rows are read again once poser() has let the face settle. The face follows the engine by a timer
 * of its own, which runs only while it is visible.
 */
#include "Zidedevovozez/Panneau/SeanceEnCoursVue.hpp"

#include "RozuriruveUI/Hint.hpp"
#include "RozuriruveUI/StyledButton.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "Seance/ModeDeSeance.hpp"
#include "Zidedevovozez/Panneau/EncadreEnCours.hpp"
#include "Zidedevovozez/Panneau/LigneSonsRizaz.hpp"
#include "Zidedevovozez/Panneau/TitreEncadre.hpp"
#include "Zidedevovozez/Panneau/support/BancPanneau.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QTest>
#include <functional>
#include <memory>

using namespace Zidedevovozez;

namespace {

class SeanceEnCoursVueTest : public Essai::BancPanneau
{
protected:
    // Prepare the session before calling this, as the face is built on the engine's state at that
    // moment. The rows are settled before it returns, and the caller owns the face, so it can
    // destroy it or build several in one test.
    std::unique_ptr<SeanceEnCoursVue> face()
    {
        auto vue = std::make_unique<SeanceEnCoursVue>(orchestre(), prefs, services());
        Essai::montrer(*vue, 392);
        poser();
        return vue;
    }

    /// The labels of the command rows shown.
    static std::vector<std::vector<std::string>> rangees(const SeanceEnCoursVue& vue)
    {
        // Keeps one inner list per row, so a comparison also catches a button that has moved to
        // another row, not just a wrong label.
        std::vector<std::vector<std::string>> libelles;
        for (const auto& rangee : vue.rangees()) {
            libelles.emplace_back();
            for (const auto* bouton : rangee)
                libelles.back().push_back(bouton->label().title.toStdString());
        }
        return libelles;
    }

    /// A Pomodoro of one-minute cycles with `cycles` planned cycles (none: no planned count).
    void pomodoro(std::optional<int> cycles)
    {
        // Durations are in seconds, so avancer(60) completes exactly one cycle. Without a planned
        // count no cycle is the last one, which changes what is offered at its end.
        Seance::ReglagesPomodoro reglages;
        reglages.travail = 60;
        reglages.pauseCourte = 60;
        reglages.pauseLongue = 60;
        reglages.cyclesPrevus = cycles;
        moteur().commencer("Écrire", Seance::ModeDeSeance::pomodoro(reglages));
    }
};

using Rangees = std::vector<std::vector<std::string>>;
// The three layouts the face can take in these tests: a cycle over with its pause still to be
// taken, work under way, and a stop, whether a pause or a suspension.
const Rangees pauseDue{{"Prendre la pause", "Enchaîner"}, {"Pensée", "Terminer"}};
const Rangees enTravail{{"Pause", "Pensée", "Terminer"}};
const Rangees enPause{{"Reprendre", "Pensée", "Terminer"}};

TEST_F(SeanceEnCoursVueTest, LesCommandesSuiventLaSeanceEtSonMode)
{
    // Each preparation runs inside the loop, on the fixture's single engine, just before the face
    // is built.
    const struct
    {
        const char* nom;
        std::function<void()> preparer;
        Rangees attendu;
    } cas[] = {
        {"au travail", [this] { pomodoro(4); }, enTravail},
        {"cycle 1 sur 4 écoulé",
         [this] {
             pomodoro(4);
             avancer(60);
         },
         pauseDue},
        {"dernier cycle écoulé",
         [this] {
             // Two cycles are planned: 60 seconds finish the first, skipping its pause starts the
             // second, and 61 more finish that one. No pause follows the last cycle, so the
             // ordinary work row stays.
             pomodoro(2);
             avancer(60);
             moteur().sauterPause();
             avancer(61);
         },
         enTravail},
        {"sans nombre de cycles prévu",
         [this] {
             // The same course without a planned count: the second cycle is not the last, so its
             // pause is due and the offer comes back.
             pomodoro(std::nullopt);
             avancer(60);
             moteur().sauterPause();
             avancer(60);
         },
         pauseDue},
        {"séance libre écoulée",
         [this] {
             moteur().commencer("Écrire", Seance::ModeDeSeance::libre(60));
             // 30 seconds beyond the planned 60: a free session has no pause to propose, and going
             // over does not change its commands.
             avancer(90);
         },
         enTravail},
        {"sans fin",
         [this] {
             moteur().commencer("Écrire", Seance::ModeDeSeance::libre(std::nullopt));
             avancer(4000);
         },
         enTravail},
        {"suspendue",
         [this] {
             pomodoro(4);
             avancer(10);
             moteur().suspendre();
         },
         enPause},
        {"en pause courte",
         [this] {
             pomodoro(4);
             avancer(60);
             moteur().commencerPause();
         },
         enPause},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        c.preparer();
        auto vue = face();
        EXPECT_EQ(rangees(*vue), c.attendu);
        // The engine is shared by all the cases, so the session is ended and its summary closed
        // before the next preparation begins another one.
        orchestre().terminer();
        orchestre().fermerBilan("");
        poser();
    }
}

TEST_F(SeanceEnCoursVueTest, LesBoutonsAgissentSurLeMoteurEtLaFaceSuit)
{
    pomodoro(4);
    auto vue = face();
    avancer(60);
    ASSERT_EQ(rangees(*vue), pauseDue);
    QTest::mouseClick(vue->bouton("Prendre la pause"), Qt::LeftButton);
    EXPECT_TRUE(moteur().etat().estPause());
    // Lets the rows be replaced before they are read; until then the face may still hold the
    // buttons of the previous state.
    poser();
    ASSERT_EQ(rangees(*vue), enPause);
    EXPECT_EQ(vue->carte().phase().texte(), "Pause courte");
    // "Reprendre" during a pause starts the next cycle.
    QTest::mouseClick(vue->bouton("Reprendre"), Qt::LeftButton);
    EXPECT_EQ(moteur().etat(), Seance::Etat::travail(2));
    poser();
    // Two quick presses on "Pause": the second finds the engine suspended and resumes it.
    RozuriruveUI::StyledButton* pause = vue->bouton("Pause");
    ASSERT_NE(pause, nullptr);
    // Stands for the first press. The same toggle serves both directions, which is why a button
    // labelled "Pause" can resume: it goes by the engine's state and not by its label.
    vue->basculerPause();
    EXPECT_TRUE(moteur().etat().estSuspendue());
    QTest::mouseClick(pause, Qt::LeftButton);
    EXPECT_EQ(moteur().etat(), Seance::Etat::travail(2));
    // "Enchaîner" skips the pause that is due.
    avancer(61);
    poser();
    QTest::mouseClick(vue->bouton("Enchaîner"), Qt::LeftButton);
    EXPECT_EQ(moteur().etat(), Seance::Etat::travail(3));
    poser();
    // A refused command changes nothing and says nothing.
    auto* ancienne = vue->bouton("Pause");
    moteur().suspendre();
    QTest::mouseClick(ancienne, Qt::LeftButton);
    QTest::mouseClick(ancienne, Qt::LeftButton);
    EXPECT_TRUE(orchestre().erreur() == std::nullopt);

    QTest::mouseClick(vue->bouton("Pensée"), Qt::LeftButton);
    EXPECT_EQ(carnetsOuverts, 1);
    // A hint is attached as a child object of its button, so looking for that child tells whether
    // the button has one, without hovering over it.
    const auto* bulle = vue->bouton("Pensée")->findChild<RozuriruveUI::HintModifier*>();
    ASSERT_NE(bulle, nullptr);
    EXPECT_EQ(bulle->hint().title, "Noter une pensée");
    EXPECT_EQ(bulle->hint().detail, "Range une idée qui te traverse, sans quitter ton travail.");
    EXPECT_EQ(bulle->hint().shortcut, "Ctrl+Alt+P");
    for (const char* sansBulle : {"Reprendre", "Terminer"})
        EXPECT_EQ(vue->bouton(sansBulle)->findChild<RozuriruveUI::HintModifier*>(), nullptr) << sansBulle;

    QTest::mouseClick(vue->bouton("Terminer"), Qt::LeftButton);
    EXPECT_TRUE(moteur().etat().estAucuneSeance());
}

TEST_F(SeanceEnCoursVueTest, LAvertissementDisparaitAuBoutDeCinqMinutesDeTravail)
{
    orchestre().lancer("Écrire");
    auto vue = face();
    // The last tick fell at 299 seconds, so the explicit refresh makes the face judge the warning
    // at 299.9, just short of the limit of 300.
    avancer(299.9);
    vue->rafraichir();
    EXPECT_TRUE(vue->avertissement().isVisible());
    EXPECT_EQ(vue->avertissement().texte(), "Arrêter dans les 5 premières minutes ne compte pas.");
    orchestre().terminer();
    orchestre().lancer("Écrire");
    vue = face();
    // The limit itself is already outside: at exactly 300 seconds a tick falls due and hides the
    // warning with no refresh asked for.
    avancer(300);
    EXPECT_FALSE(vue->avertissement().isVisible());
    // Suspended, nothing to warn about, whatever the work time.
    orchestre().terminer();
    orchestre().fermerBilan("");
    orchestre().lancer("Relire");
    // Ten seconds of work would show the warning if the session were running, so only the
    // suspension can explain its absence.
    avancer(10);
    moteur().suspendre();
    EXPECT_FALSE(face()->avertissement().isVisible());
}

TEST_F(SeanceEnCoursVueTest, LaFaceSeRafraichitChaqueSecondeDepuisLeMoteur)
{
    prefs.sonsActifs.affecter({"bruit-blanc"});
    orchestre().lancer("Écrire le plan");
    auto vue = face();
    EXPECT_EQ(vue->carte().temps().texte(), "25:00");
    EXPECT_EQ(vue->carte().phase().texte(), "Travail · 1 sur 4");
    EXPECT_EQ(vue->carte().titre().texte(), "Écrire le plan");
    EXPECT_FALSE(vue->pensees().isVisible());
    // The clock moves with the ticks alone, a second apart from the face's building, never between them.
    avancer(0.5);
    EXPECT_EQ(vue->carte().temps().texte(), "25:00");
    avancer(0.5);
    EXPECT_EQ(vue->carte().temps().texte(), "24:59");
    avancer(60);
    EXPECT_EQ(vue->carte().temps().texte(), "23:59");

    // The count is read at the next tick, hence the second that passes before each check. One
    // thought reads in the singular and two in the plural.
    orchestre().noter("Appeler Sam");
    avancer(1);
    EXPECT_TRUE(vue->pensees().isVisible());
    EXPECT_EQ(vue->pensees().texte(), "1 pensée de côté");
    orchestre().noter("Acheter du pain");
    avancer(1);
    EXPECT_EQ(vue->pensees().texte(), "2 pensées de côté");
    EXPECT_EQ(vue->sons().texte().texte(), "Bruit blanc");
    // No time passes here: the line of sounds follows the preference directly and does not wait
    // for a tick.
    prefs.sonsActifs.affecter({});
    EXPECT_EQ(vue->sons().texte().texte(), "Silence");

    // Gone, its timer stops with it.
    const std::size_t avant = temps.planificateur.nombreEnAttente();
    vue.reset();
    avancer(2);
    EXPECT_LT(temps.planificateur.nombreEnAttente(), avant + 1);
}

TEST_F(SeanceEnCoursVueTest, CacheeElleNeSeRafraichitPlusEtRattrapeSonRetardEnSeMontrant)
{
    orchestre().lancer("Écrire le plan");
    auto vue = face();
    avancer(1);
    EXPECT_EQ(vue->carte().temps().texte(), "24:59");
    // The main window closed while the companion shows the session: nothing wakes for a face no one sees.
    const std::size_t montree = temps.planificateur.nombreEnAttente();
    vue->hide();
    avancer(1);
    EXPECT_LT(temps.planificateur.nombreEnAttente(), montree);
    // In all 122 seconds have now gone by, 1 visible and 121 hidden. The clock stays at 24:59
    // until the face is shown again, then jumps to 25:00 less 2:02, that is 22:58.
    avancer(120);
    EXPECT_EQ(vue->carte().temps().texte(), "24:59");
    // Shown again, it shows the engine as it is at once, then follows it every second.
    vue->show();
    EXPECT_EQ(vue->carte().temps().texte(), "22:58");
    avancer(1);
    EXPECT_EQ(vue->carte().temps().texte(), "22:57");
    // Shown twice in a row, it keeps one timer.
    vue->hide();
    vue->show();
    vue->show();
    // Half a second is too short for a tick, so the timers started by showing are still pending. A
    // second one would make the count exceed the reference.
    avancer(0.5);
    EXPECT_EQ(temps.planificateur.nombreEnAttente(), montree);
}

} // namespace
