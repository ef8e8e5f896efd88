/*
 * Checks how a button reacts to the pointer, to presses, to being disabled and to being checked,
 * under several styles. The tests send input events, move the animations forward by a chosen time
 * with avancer, then read the button's state and scale or sample pixels of its rendering. State
 * values run from 0 to 1, so a value strictly between them shows a transition under way. Colours
 * are sampled in a small patch beside the icon, where only the capsule behind it shows.
 */
#include "RozuriruveUI/StyledButton.hpp"

#include "RozuriruveUI/IconButtonStyle.hpp"
#include "RozuriruveUI/PillButtonStyle.hpp"
#include "RozuriruveUI/TileButtonStyle.hpp"
#include "RozuriruveUI/ToolToggleStyle.hpp"
#include "RozuriruveUI/support/Kit.hpp"
#include "commun/qt/ApplicationEssai.hpp"
#include "tokens/Tokens.hpp"

#include <QAccessible>
#include <QEnterEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace RozuriruveUI;

namespace {

class StyledButtonTest : public Essai::TestKit
{
protected:
    void SetUp() override { Tokens::installerBrume(); }

    std::unique_ptr<StyledButton> bouton(ButtonLabel label, std::shared_ptr<const ButtonStyle> style)
    {
        auto b = std::make_unique<StyledButton>(std::move(label), std::move(style), environnement());
        // No layout sizes the button, so it takes its size hint here; the tests aim their clicks
        // and samples relative to that rectangle.
        b->resize(b->sizeHint());
        return b;
    }
};

TEST_F(StyledButtonTest, UnBoutonInactifSePeintALOpaciteDeSonStyle)
{
    struct Cas
    {
        const char* nom;
        ButtonLabel label;
        std::shared_ptr<const ButtonStyle> style;
        // Expected ratio between the disabled and the enabled opacity; 1 means that the style does
        // not dim.
        double opacite;
    };
    const Cas cas[] = {
        {"pilule", {"Commencer", {}}, PillButtonStyle::pill(), 0.4},
        {"icône", {"Modifier", Image::flex("pencil-square")}, IconButtonStyle::icon(), 0.35},
        {"tuile", {"Une tuile", {}}, TileButtonStyle::tile(), 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        auto b = bouton(c.label, c.style);
        // A style that fills the width leaves it to its container, so the test picks one.
        if (b->buttonStyle().fillsWidth()) b->resize(160, b->height());
        const QRect zone = b->rect();
        // The most opaque pixel of the button (its fill, or its icon's stroke), enabled and disabled.
        const double actif = Essai::alphaMaximal(Essai::rendu(*b), zone);
        b->setEnabled(false);
        const double inactif = Essai::alphaMaximal(Essai::rendu(*b), zone);
        // Ensures that something nearly opaque was painted, so that the ratio below means
        // something.
        EXPECT_GT(actif, 0.9);
        // The ratio cancels the button's own peak opacity: an icon button peaking at 1 must drop
        // to about 0.35 once disabled.
        EXPECT_NEAR(inactif / actif, c.opacite, 0.01);
    }
}

TEST_F(StyledButtonTest, LeSurvolNAllumeQuUnBoutonActifEtLAppuiLEmporte)
{
    auto b = bouton({"Modifier", Image::flex("pencil-square")}, IconButtonStyle::icon());
    // A corner of the capsule, away from the icon.
    const QRect coin(b->width() / 2 - 12, b->height() / 2 - 1, 3, 3);
    auto fond = [&] { return Essai::couleurDominante(Essai::rendu(*b), coin); };
    // At rest this style paints nothing behind the icon, so zero alpha stands for "no highlight"
    // in the checks below.
    EXPECT_EQ(fond().alpha(), 0);

    Essai::entrer(*b);
    // Half of the 0.12 s fade, so the value must lie strictly between its ends.
    avancer(0.06);
    EXPECT_GT(b->state().hovered, 0);
    EXPECT_LT(b->state().hovered, 1);
    // The fade lasts 0.12 s: the first frame past it (at 60 frames a second) finds it done.
    avancer(0.075);
    EXPECT_EQ(b->state().hovered, 1);
    EXPECT_EQ(fond(), Color::panel().pour(false));

    QTest::mousePress(b.get(), Qt::LeftButton, {}, b->rect().center());
    avancer(1);
    // The pointer is still over the button: the pressed colour replaces the hover colour instead
    // of mixing with it.
    EXPECT_EQ(fond(), Color::accentWash().pour(false));
    QTest::mouseRelease(b.get(), Qt::LeftButton, {}, b->rect().center());
    avancer(1);
    // The release did not move the pointer away, so the hover colour comes back.
    EXPECT_EQ(fond(), Color::panel().pour(false));

    // Disabled under the pointer: the highlight goes at once, and entering again lights nothing.
    b->setEnabled(false);
    // Time is not advanced after disabling, so a highlight that faded out would still be above 0
    // here.
    EXPECT_EQ(b->state().hovered, 0);
    EXPECT_EQ(fond().alpha(), 0);
    // Leaving first makes the next entry a new one, received while the button is disabled.
    Essai::sortir(*b);
    Essai::entrer(*b);
    avancer(1);
    EXPECT_FALSE(b->hovering());
    EXPECT_EQ(b->state().hovered, 0);
    // Enabled again while the pointer is over it: it lights up.
    b->setEnabled(true);
    avancer(1);
    EXPECT_EQ(b->state().hovered, 1);
    // Pills do not track the pointer at all.
    auto pilule = bouton({"Commencer", {}}, PillButtonStyle::pill());
    Essai::entrer(*pilule);
    avancer(1);
    // The full second leaves time for a highlight to appear, so 0 shows that none was started.
    EXPECT_EQ(pilule->state().hovered, 0);
}

TEST_F(StyledButtonTest, LAppuiRetrecitAvecLeRessortSaufSousMouvementReduit)
{
    auto b = bouton({"Commencer", {}}, PillButtonStyle::pill());
    QTest::mousePress(b.get(), Qt::LeftButton, {}, b->rect().center());
    // Early in the movement the scale is on its way from 1 to 0.93, without having reached or
    // passed it.
    avancer(0.05);
    const double enRoute = b->currentScale();
    EXPECT_LT(enRoute, 1);
    EXPECT_GT(enRoute, 0.93);
    avancer(1);
    // After a further second the spring must rest on its target, not merely near it.
    EXPECT_DOUBLE_EQ(b->currentScale(), 0.93);
    QTest::mouseRelease(b.get(), Qt::LeftButton, {}, b->rect().center());
    avancer(1);
    EXPECT_EQ(b->currentScale(), 1);

    // With reduced motion the press still fades in, but the scale must stay at 1 throughout.
    apparence_.forcerReduction(true);
    QTest::mousePress(b.get(), Qt::LeftButton, {}, b->rect().center());
    avancer(0.1);
    EXPECT_GT(b->state().pressed, 0);
    EXPECT_LT(b->state().pressed, 1);
    EXPECT_EQ(b->currentScale(), 1);
    // The total is now 0.15 s: the fade was unfinished at 0.1 s and must be complete here.
    avancer(0.05);
    EXPECT_EQ(b->state().pressed, 1);
    EXPECT_EQ(b->currentScale(), 1);
}

TEST_F(StyledButtonTest, SeulLaCapsulePrendLesClics)
{
    auto b = bouton({"Commencer", {}}, PillButtonStyle::pill());
    int clics = 0;
    QObject::connect(b.get(), &QAbstractButton::clicked, [&] { ++clics; });
    // This point is inside the widget's rectangle but outside the rounded end of the capsule, so
    // the click must not count.
    QTest::mouseClick(b.get(), Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(clics, 0);
    QTest::mouseClick(b.get(), Qt::LeftButton, {}, b->rect().center());
    EXPECT_EQ(clics, 1);
}

TEST_F(StyledButtonTest, UnOutilSAllumeSeDilateEtSeDitChoisi)
{
    auto b = bouton({"Idée", Image::flex("lightbulb")}, ToolToggleStyle::tool());
    // Without this a click would not toggle the button, and it would never be checked.
    b->setCheckable(true);
    b->setAccessibleName("Idée");
    QTest::mouseClick(b.get(), Qt::LeftButton, {}, b->rect().center());
    EXPECT_TRUE(b->isChecked());
    avancer(1.5);
    // The scale belongs to the checked state, not to the press: the mouse was released long
    // before, and the button stays enlarged.
    EXPECT_DOUBLE_EQ(b->currentScale(), 1.06);
    // Assistive tools read this state, so it must follow the toggle as the painting does.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(b.get())->state().checked);
    const QImage allume = Essai::rendu(*b);
    // The accent capsule shows around the deep-tinted icon.
    EXPECT_EQ(Essai::couleurDominante(allume, QRect(b->width() / 2 - 12, b->height() / 2 - 1, 3, 3)),
              Color::brandAccent().pour(false));

    QTest::mouseClick(b.get(), Qt::LeftButton, {}, b->rect().center());
    avancer(1.5);
    EXPECT_FALSE(b->isChecked());
    EXPECT_EQ(b->currentScale(), 1);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(b.get())->state().checked);
    // The same patch as above, now fully transparent: unchecking removes the capsule as well as
    // the enlargement.
    EXPECT_EQ(Essai::couleurDominante(Essai::rendu(*b), QRect(b->width() / 2 - 12, b->height() / 2 - 1, 3, 3)).alpha(),
              0);
}

} // namespace
