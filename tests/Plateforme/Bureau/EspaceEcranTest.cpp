/*
 * Checks the conversion between Qt's coordinates, where y grows downwards, and the application's
 * points, where y grows upwards from the primary screen's bottom-left corner. A rectangle's new y
 * comes from its bottom edge in Qt, so its height takes part in the conversion, while a point's
 * does not need one. The last test covers rounding to whole pixels for windows.
 */
#include "Plateforme/EspaceEcran.hpp"

#include "commun/qt/ApplicationEssai.hpp"

#include <gtest/gtest.h>

using Fondation::Point;
using Fondation::Rectangle;
using Plateforme::EspaceEcran;

namespace {

TEST(EspaceEcranTest, LesRectanglesDesDeuxEcransSeConvertissentDansLesDeuxSensSansPerte)
{
    const EspaceEcran espace = EspaceEcran::courant();
    struct Cas
    {
        const char* nom;
        QRectF qt;
        Rectangle points;
    };
    // With a primary 982 high, y becomes 982 - (y + height): the banner gives 982 - 32 = 950, and
    // the top of the secondary gives 982 - (-98 + 40) = 1040.
    const Cas cas[] = {
        {"écran principal entier", {0, 0, 1512, 982}, {0, 0, 1512, 982}},
        {"bandeau en haut du principal", {0, 0, 1512, 32}, {0, 950, 1512, 32}},
        {"fenêtre au milieu", {100, 200, 300, 100}, {100, 682, 300, 100}},
        {"écran secondaire entier", {1512, -98, 1920, 1080}, {1512, 0, 1920, 1080}},
        {"haut du secondaire, au-dessus du principal", {1600, -98, 240, 40}, {1600, 1040, 240, 40}},
        {"à cheval sur les deux", {1400, 500.5, 224, 20.25}, {1400, 461.25, 224, 20.25}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(espace.depuisQt(c.qt), c.points);
        EXPECT_EQ(espace.versQt(c.points), c.qt);
        EXPECT_EQ(espace.versQt(espace.depuisQt(c.qt)), c.qt);
    }
    EXPECT_EQ(espace.depuisQt(QPointF(0, 0)), (Point{0, 982}));
    EXPECT_EQ(espace.depuisQt(QPointF(2000, 982)), (Point{2000, 0}));
    EXPECT_EQ(espace.versQt(Point{10, 972}), QPointF(10, 10));
}

TEST(EspaceEcranTest, UnPrincipalQuiNEstPasALOrigineDeQtDeplaceAussiLOrigine)
{
    // Qt's origin is the top-left of the whole desktop: here the primary screen stands right of another one.
    const EspaceEcran espace(QRectF(1920, 100, 1440, 900));
    EXPECT_EQ(espace.depuisQt(QRectF(1920, 100, 1440, 900)), (Rectangle{0, 0, 1440, 900}));
    // The origin is the primary's bottom-left, (1920, 1000) in Qt, hence x = 0 - 1920 and y = 1000
    // - 1080 = -80.
    EXPECT_EQ(espace.depuisQt(QRectF(0, 0, 1920, 1080)), (Rectangle{-1920, -80, 1920, 1080}));
}

TEST(EspaceEcranTest, LArrondiPourUneFenetreArrondiLesCoinsPourQueDeuxRectanglesJointifsLeRestent)
{
    const EspaceEcran espace = EspaceEcran::courant();
    const Rectangle gauche{10.4, 100.5, 20.4, 30};
    const Rectangle droite{30.8, 100.5, 10, 30};
    const QRect g = espace.versQtArrondi(gauche);
    const QRect d = espace.versQtArrondi(droite);
    EXPECT_EQ(g.x() + g.width(), d.x());
    // Edges are rounded, not sizes: 10.4 gives 10 and 30.8 gives 31, so the width is 21. Rounding
    // 20.4 by itself would give 20 and leave a one-pixel gap before droite.
    EXPECT_EQ(g, QRect(10, 852, 21, 30));
}

} // namespace
