/*
 * Checks the conversion of a widget's place into screen coordinates whose y axis points up, and
 * the cases where there is no place to give. An anchor refers to a view without owning it, and
 * answers with nothing while the view is missing, hidden or in a window not yet shown.
 */
#include "RozuriruveUI/ScreenAnchor.hpp"

#include "commun/qt/ApplicationEssai.hpp"

#include <gtest/gtest.h>

using RozuriruveUI::ScreenAnchor;

namespace {

TEST(ScreenAnchorTest, UneAncreSansVueOuHorsFenetreNeDonneRien)
{
    ScreenAnchor vide;
    EXPECT_EQ(vide.screenFrame(), std::nullopt);
    EXPECT_EQ(vide.center(), std::nullopt);
    QWidget fenetre;
    auto* vue = new QWidget(&fenetre);
    ScreenAnchor ancre(vue);
    EXPECT_EQ(ancre.screenFrame(), std::nullopt); // its window was never shown
    fenetre.show();
    EXPECT_TRUE(ancre.screenFrame().has_value());
    vue->hide();
    EXPECT_EQ(ancre.screenFrame(), std::nullopt);
}

TEST(ScreenAnchorTest, LeCadreEstCeluiDeLaVueEnPointsDEcran)
{
    QWidget fenetre;
    fenetre.setGeometry(100, 200, 400, 300);
    auto* vue = new QWidget(&fenetre);
    vue->setGeometry(10, 20, 240, 40);
    fenetre.show();
    Essai::traiterEvenements();
    ScreenAnchor ancre(vue);
    // In Qt's terms (110, 220) to (350, 260); y grows upwards from the bottom of the 982-point primary screen.
    EXPECT_EQ(ancre.screenFrame(), (Fondation::Rectangle{110, 722, 240, 40}));
    // Half the size is added to the origin: 110 + 120 = 230 and 722 + 20 = 742.
    EXPECT_EQ(ancre.center(), (Fondation::Point{230, 742}));
    fenetre.move(1600, 0); // onto the second screen
    Essai::traiterEvenements();
    // The flip still uses the primary screen's height: 982 - (0 + 20 + 40) = 922, and x is 1600 +
    // 10.
    EXPECT_EQ(ancre.screenFrame(), (Fondation::Rectangle{1610, 922, 240, 40}));
}

TEST(ScreenAnchorTest, LAncreNeGardePasSaVueEnVie)
{
    ScreenAnchor ancre;
    {
        QWidget vue;
        ancre.setView(&vue);
        EXPECT_EQ(ancre.view(), &vue);
    }
    // The view died with the inner scope, and the anchor's reference must have cleared itself.
    EXPECT_EQ(ancre.view(), nullptr);
    EXPECT_EQ(ancre.screenFrame(), std::nullopt);
}

} // namespace
