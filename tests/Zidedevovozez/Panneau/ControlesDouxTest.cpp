/*
 * Checks the panel's two soft controls, the slider and the switch, from their pure geometry to
 * their pixels and their accessible side. Both follow the same contract: a user's gesture emits a
 * request and leaves the control as it was, and the owner answers with setValeur() or
 * setChecked(). Tests therefore spy on the requests first and then play the owner. The switch
 * moves with the bench's clock, through avancer(), while its checked state changes at once.
 */
#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveUI/support/Kit.hpp"
#include "Zidedevovozez/Panneau/InterrupteurDoux.hpp"
#include "Zidedevovozez/Panneau/RegletteDouce.hpp"
#include "Zidedevovozez/Panneau/support/BancPanneau.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QSignalSpy>
#include <QTest>
#include <vector>

using namespace Zidedevovozez;

namespace {

using ControlesDouxTest = Essai::BancPanneau;

TEST_F(ControlesDouxTest, LaReglettePlaceSonBoutonEtLitLePointeur)
{
    // A 214-point slider: 200 points of travel.
    const struct
    {
        double valeur;
        double bouton;
    } positions[] = {{0, 0}, {0.5, 100}, {1, 200}, {1.3, 200}, {-0.2, 0}, {std::nan(""), 0}};
    // The knob is 14 points wide, so the travel is 214 - 14 = 200 and 0.5 lands on 100. Values are
    // clamped to 0..1 first, and NaN has to become 0: a NaN position would fail this comparison,
    // since NaN equals nothing.
    for (const auto& p : positions)
        EXPECT_DOUBLE_EQ(RegletteDouce::positionBouton(p.valeur, 214), p.bouton) << p.valeur;

    // The pointer aims at the knob's centre, 7 points in: (107 - 7) / 200 = 0.5, and 214 gives
    // 1.035, clamped to 1. At 15 points wide the travel is 1, so 6.9 gives -0.1, clamped to 0, and
    // 8 gives 1.
    const struct
    {
        double x;
        double largeur;
        double valeur;
    } pointeurs[] = {
        {0, 214, 0},
        {7, 214, 0},
        {107, 214, 0.5},
        {207, 214, 1},
        {214, 214, 1},
        // 15 points or less: one point of travel, so the value jumps from 0 to 1 between 7 and 8.
        {6.9, 15, 0},
        {7, 15, 0},
        {8, 15, 1},
        {3, 10, 0},
        {8, 10, 1},
    };
    for (const auto& p : pointeurs)
        EXPECT_DOUBLE_EQ(RegletteDouce::valeurPour(p.x, p.largeur), p.valeur) << p.x << " sur " << p.largeur;
    // The useful length never falls below 1: 15 - 14 is exactly 1, and 2 - 14 = -12 is raised to
    // 1. Without this floor, narrow widths would divide by zero or turn the direction round.
    EXPECT_DOUBLE_EQ(RegletteDouce::longueurUtile(15), 1);
    EXPECT_DOUBLE_EQ(RegletteDouce::longueurUtile(2), 1);
}

TEST_F(ControlesDouxTest, LaRegletteDemandeSansChangerEtMontreCeQuOnLuiRend)
{
    RegletteDouce reglette("Volume général", 1.3);
    Essai::montrer(reglette, 214);
    QSignalSpy demandes(&reglette, &RegletteDouce::valeurDemandee);

    // The knob of an out-of-range value sits at the right end; the value is kept until the user acts.
    const QImage image = Essai::rendu(reglette);
    // The drawing clamps 1.3 to 1, so the knob's centre is at 200 + 7 = 207.
    EXPECT_GT(qAlpha(image.pixel(207, 10)), 200);
    EXPECT_DOUBLE_EQ(reglette.valeur(), 1.3);

    // The press at 0 asks for 0 and the move to 107 asks for 0.5. The release, though far outside
    // at 300, adds no request, hence the two expected. Nobody answers here, so the value stays at
    // 1.3.
    QTest::mousePress(&reglette, Qt::LeftButton, {}, QPoint(0, 10));
    QTest::mouseMove(&reglette, QPoint(107, 10));
    QTest::mouseRelease(&reglette, Qt::LeftButton, {}, QPoint(300, 10));
    ASSERT_EQ(demandes.size(), 2);
    EXPECT_DOUBLE_EQ(demandes[0][0].toDouble(), 0);
    EXPECT_DOUBLE_EQ(demandes[1][0].toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(reglette.valeur(), 1.3);
    // A click near the right edge gives (213 - 7) / 200 = 1.03, clamped to 1.
    QTest::mouseClick(&reglette, Qt::LeftButton, {}, QPoint(213, 10));
    EXPECT_DOUBLE_EQ(demandes.last()[0].toDouble(), 1);

    reglette.setValeur(0.25);
    EXPECT_DOUBLE_EQ(reglette.valeur(), 0.25);
    // The filled rail ends under the knob's centre: ink at 57, the bare rail (12 % ink) beyond the knob.
    const QImage apres = Essai::rendu(reglette);
    // The knob's centre is at 0.25 × 200 + 7 = 57, so 45 is on the filled side and 150 well past
    // the knob. Twelve percent of 255 is about 31, which the bounds 10 and 60 frame.
    EXPECT_GT(qAlpha(apres.pixel(45, 10)), 200);
    EXPECT_LT(qAlpha(apres.pixel(150, 10)), 60);
    EXPECT_GT(qAlpha(apres.pixel(150, 10)), 10);
}

TEST_F(ControlesDouxTest, LaRegletteSeLitEnPourcentEtAvanceParDixiemes)
{
    RegletteDouce reglette("Volume général", 0.5);
    Essai::montrer(reglette, 214);
    // The owner shows back what the slider asks, as a setting would.
    QObject::connect(&reglette, &RegletteDouce::valeurDemandee, &reglette, [&](double v) { reglette.setValeur(v); });
    QAccessibleInterface* acces = QAccessible::queryAccessibleInterface(&reglette);
    ASSERT_NE(acces, nullptr);
    EXPECT_EQ(acces->role(), QAccessible::Slider);
    EXPECT_EQ(acces->text(QAccessible::Name), "Volume général");
    EXPECT_EQ(acces->text(QAccessible::Value), "50 %");
    QAccessibleActionInterface* actions = acces->actionInterface();
    ASSERT_NE(actions, nullptr);

    // The steps run on from one row to the next. From 50 %, one step gives 60 %, five more would
    // reach 110 % and stop at 100 %, three down give 70 %, and nine down would pass below zero and
    // stop at 0 %.
    const struct
    {
        QString action;
        int fois;
        const char* lu;
    } etapes[] = {
        {QAccessibleActionInterface::increaseAction(), 1, "60 %"},
        {QAccessibleActionInterface::increaseAction(), 5, "100 %"},
        {QAccessibleActionInterface::decreaseAction(), 3, "70 %"},
        {QAccessibleActionInterface::decreaseAction(), 9, "0 %"},
    };
    for (const auto& e : etapes) {
        for (int i = 0; i < e.fois; ++i)
            actions->doAction(e.action);
        EXPECT_EQ(acces->text(QAccessible::Value), e.lu) << e.action.toStdString() << " × " << e.fois;
    }
    // Repeated steps of 0.1 leave small floating-point residues. The clamp at the end is what
    // makes this an exact 0, where the percentage alone would hide a residue.
    EXPECT_DOUBLE_EQ(reglette.valeur(), 0);
    ASSERT_NE(acces->valueInterface(), nullptr);
    EXPECT_DOUBLE_EQ(acces->valueInterface()->minimumStepSize().toDouble(), 0.1);
    // Halves away from zero.
    reglette.setValeur(0.125);
    // 0.125 is exact in binary, so 12.5 is a true half. Rounding halves to even would read 12 %.
    EXPECT_EQ(acces->text(QAccessible::Value), "13 %");
}

TEST_F(ControlesDouxTest, LInterrupteurDemandeEtGlisseQuandLeModeleRepond)
{
    InterrupteurDoux interrupteur("Son vivant", false, environnement());
    EXPECT_EQ(interrupteur.size(), QSize(36, 22));
    Essai::montrer(interrupteur, 36);
    QSignalSpy demandes(&interrupteur, &InterrupteurDoux::basculeDemandee);

    QTest::mouseClick(&interrupteur, Qt::LeftButton, {}, QPoint(18, 11));
    ASSERT_EQ(demandes.size(), 1);
    // The signal carries the state wanted, the opposite of the current one, while the switch
    // itself stays off and its knob does not move.
    EXPECT_TRUE(demandes[0][0].toBool());
    EXPECT_FALSE(interrupteur.isChecked());
    EXPECT_EQ(interrupteur.niveau(), 0);

    // The model answers: the knob springs to the trailing edge.
    interrupteur.setChecked(true);
    // Taken early in the slide, this proves that the knob is animated and does not jump. Two more
    // seconds then let it settle on exactly 1.
    avancer(0.05);
    EXPECT_GT(interrupteur.niveau(), 0);
    EXPECT_LT(interrupteur.niveau(), 1);
    avancer(2);
    EXPECT_EQ(interrupteur.niveau(), 1);
    // The 16-point knob keeps 3 points from the edges of the 36-point track: on, its left side is
    // at 36 - 3 - 16 = 17.
    EXPECT_EQ(InterrupteurDoux::cadreBouton(1), QRectF(17, 3, 16, 16));
    EXPECT_EQ(InterrupteurDoux::cadreBouton(0), QRectF(3, 3, 16, 16));

    // The track's pill colour on, and the knob in the colour of a full pill's text.
    const QImage image = Essai::rendu(interrupteur);
    // With the knob at the right, x = 8 falls on bare track and x = 25 is the knob's centre, 17 +
    // 8.
    EXPECT_EQ(image.pixelColor(8, 11), RozuriruveReverie::Reverie::pilule().pour(false));
    EXPECT_EQ(image.pixelColor(25, 11), RozuriruveReverie::Reverie::surPilule().pour(false));

    QTest::mouseClick(&interrupteur, Qt::LeftButton, {}, QPoint(18, 11));
    EXPECT_FALSE(demandes.last()[0].toBool());
}

TEST_F(ControlesDouxTest, SousMouvementReduitLInterrupteurGlisseEnQuinzeCentiemes)
{
    // Reduced motion is set before the switch is built, so its slide runs under that setting from
    // the start.
    apparence.forcerReduction(true);
    InterrupteurDoux interrupteur("Son vivant", true, environnement());
    Essai::montrer(interrupteur, 36);
    interrupteur.setChecked(false);
    avancer(0.1);
    EXPECT_GT(interrupteur.niveau(), 0);
    // A linear slide would still be at 1 - 0.1 / 0.15, about 0.33, at this moment. The bound of
    // 0.3 asks for a curve that runs ahead of it.
    EXPECT_LT(interrupteur.niveau(), 0.3);
    // The curve's 0.15 s end on the first frame after it: a frame period at most later.
    avancer(0.05 + 1.0 / 60);
    EXPECT_EQ(interrupteur.niveau(), 0);
}

TEST_F(ControlesDouxTest, LesControlesInactifsSontDessinesAQuatreDixiemes)
{
    InterrupteurDoux interrupteur("Son vivant", true, environnement());
    RegletteDouce reglette("Volume", 1);
    Essai::montrer(interrupteur, 36);
    Essai::montrer(reglette, 100);
    // The active alphas are read before disabling and serve as the reference. Each point is on
    // solid paint: x = 8 is track left of the knob, and for a slider 100 wide at value 1 the
    // knob's centre is at 86 + 7 = 93. The tolerance of 2 absorbs rounding to 8-bit alpha.
    const int railActif = qAlpha(Essai::rendu(interrupteur).pixel(8, 11));
    const int boutonActif = qAlpha(Essai::rendu(reglette).pixel(93, 10));
    interrupteur.setEnabled(false);
    reglette.setEnabled(false);
    EXPECT_NEAR(qAlpha(Essai::rendu(interrupteur).pixel(8, 11)), railActif * 0.4, 2);
    EXPECT_NEAR(qAlpha(Essai::rendu(reglette).pixel(93, 10)), boutonActif * 0.4, 2);
}

TEST_F(ControlesDouxTest, LInterrupteurSePresenteCommeUnBoutonACocher)
{
    InterrupteurDoux interrupteur("La garder à l'écran entre les séances", true, environnement());
    QAccessibleInterface* acces = QAccessible::queryAccessibleInterface(&interrupteur);
    ASSERT_NE(acces, nullptr);
    EXPECT_EQ(acces->text(QAccessible::Name), "La garder à l'écran entre les séances");
    EXPECT_TRUE(acces->state().checkable);
    EXPECT_TRUE(acces->state().checked);
    interrupteur.setChecked(false);
    // The same interface object gives the new state without any time passing: assistive tools
    // follow the checked state, not the sliding knob.
    EXPECT_FALSE(acces->state().checked);
}

} // namespace
