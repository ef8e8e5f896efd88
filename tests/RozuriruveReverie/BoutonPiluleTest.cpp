/*
 * Checks the pill button style at three levels: its colour table, its size computed from a label,
 * and its rendering inside a live StyledButton. The first two question the style directly, without
 * a button. The last draws the button to an image and presses it with simulated mouse events,
 * moving the test clock with avancer() before reading the scale.
 */
#include "RozuriruveReverie/BoutonPilule.hpp"

#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveUI/StyledButton.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "RozuriruveUI/support/Kit.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QTest>
#include <gtest/gtest.h>

using namespace RozuriruveReverie;
using RozuriruveUI::StyledButton;

namespace {

using BoutonPiluleTest = Essai::TestKit;

TEST_F(BoutonPiluleTest, LesCouleursPleinesEtContourees)
{
    struct Cas
    {
        const char* nom;
        bool plein;
        ButtonRole role;
        Color fond;
        std::optional<Color> bord;
        Color texte;
    };
    // The destructive role changes one thing only, the text of the outlined pill. The filled pill
    // keeps the same three colours in both roles.
    const Cas cas[] = {
        {"pleine", true, ButtonRole::none, Reverie::action(), std::nullopt, Reverie::surAction()},
        {"pleine, destructive : même texte", true, ButtonRole::destructive, Reverie::action(), std::nullopt,
         Reverie::surAction()},
        {"contour", false, ButtonRole::none, Reverie::papier(), Reverie::encre().opacite(0.1), Reverie::encre()},
        {"contour, destructive", false, ButtonRole::destructive, Reverie::papier(), Reverie::encre().opacite(0.1),
         Color::danger()},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const auto couleurs = BoutonPilule::couleurs(c.plein, c.role);
        EXPECT_EQ(couleurs.fond, c.fond);
        EXPECT_EQ(couleurs.bord, c.bord);
        EXPECT_EQ(couleurs.texte, c.texte);
    }
    EXPECT_TRUE(static_cast<const BoutonPilule&>(*BoutonPilule::pilulePleine()).plein());
    EXPECT_FALSE(static_cast<const BoutonPilule&>(*BoutonPilule::piluleContour()).plein());
}

TEST_F(BoutonPiluleTest, LaHauteurEstFixeEtLaLargeurSuitLEtiquette)
{
    QWidget hote;
    const auto police = RozuriruveUI::Theme::themeFont(15, 500);
    // Both heights are tried with a short and a long label: the height must not depend on the
    // text, nor the width on the height. A label 100 wide gives 140 at either height.
    for (double hauteur : {44.0, 34.0}) {
        SCOPED_TRACE(hauteur);
        const BoutonPilule style(false, hauteur);
        for (const char* titre : {"Ok", "Un libellé bien plus long que les autres"}) {
            const ButtonLabel label{titre, {}};
            const QSizeF taille = style.size(label, hote);
            EXPECT_EQ(taille.height(), hauteur);
            EXPECT_DOUBLE_EQ(taille.width(), RozuriruveUI::tailleEtiquette(label, police).width() + 40);
        }
    }
    // Without an explicit height the style takes 44.
    EXPECT_EQ(BoutonPilule(true).hauteur(), 44);
}

TEST_F(BoutonPiluleTest, InactiveAMoitieEtAppuyeeA096SaufMouvementReduit)
{
    StyledButton bouton({"Commencer", {}}, BoutonPilule::pilulePleine(), environnement());
    bouton.resize(bouton.sizeHint());
    // The strongest alpha in the image stands for the opacity of the whole button: about 1 when
    // enabled, about 0.5 when disabled.
    const double actif = Essai::alphaMaximal(Essai::rendu(bouton), bouton.rect());
    bouton.setEnabled(false);
    const double inactif = Essai::alphaMaximal(Essai::rendu(bouton), bouton.rect());
    EXPECT_NEAR(actif, 1, 0.01);
    EXPECT_NEAR(inactif, 0.5, 0.01);
    // Dimmed, its colours stay the same (to the rounding of a half-transparent pixel).
    const QColor fond = Essai::couleurDominante(Essai::rendu(bouton), QRect(4, bouton.height() / 2 - 1, 6, 3));
    // The expected fill is 24, 25, 27 in decimal. The margin of 2 covers what is lost when a
    // half-transparent pixel is converted back.
    EXPECT_NEAR(fond.red(), 0x18, 2);
    EXPECT_NEAR(fond.green(), 0x19, 2);
    EXPECT_NEAR(fond.blue(), 0x1B, 2);

    // A disabled widget ignores the mouse, so the press needs the button enabled again.
    bouton.setEnabled(true);
    QTest::mousePress(&bouton, Qt::LeftButton, {}, bouton.rect().center());
    avancer(1);
    EXPECT_DOUBLE_EQ(bouton.currentScale(), 0.96);
    QTest::mouseRelease(&bouton, Qt::LeftButton, {}, bouton.rect().center());
    // Set between the release and the second press, so the same gesture is played under both
    // settings. With reduced motion the pressed button must stand at full size.
    apparence_.forcerReduction(true);
    QTest::mousePress(&bouton, Qt::LeftButton, {}, bouton.rect().center());
    avancer(1);
    EXPECT_EQ(bouton.currentScale(), 1);
}

} // namespace
