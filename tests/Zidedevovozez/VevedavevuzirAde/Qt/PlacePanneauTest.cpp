// Where the main window shows: centred the first time, then where it was, unless the screen it stood on is gone;
// the X server's device pixels and Qt's pixels.

#include "Zidedevovozez/VevedavevuzirAde/PlacePanneau.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <vector>

using namespace Zidedevovozez;

namespace {

/// The tests' two screens' free parts: the primary one, and one to its right whose top is 98 pixels higher.
const QRect principal(0, 0, 1512, 982);
const QRect secondaire(1512, -98, 1920, 1080);

TEST(PlacePanneauTest, AuCentreDeLaZoneLibre)
{
    const struct
    {
        QRect zone;
        QSize taille;
        QPoint attendu;
    } cas[] = {
        {principal, {416, 300}, {548, 341}},
        // Odd differences: the half pixel goes to the right and the bottom.
        {principal, {415, 299}, {548, 341}},
        {secondaire, {420, 476}, {1512 + 750, -98 + 302}},
        // A bar at the top: the zone starts under it.
        {QRect(0, 32, 1280, 768), {420, 476}, {430, 32 + 146}},
        // Larger than the zone: from its top left, never above or left of it.
        {principal, {2000, 1200}, {0, 0}},
        {principal, {2000, 300}, {0, 341}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::Message() << c.taille.width() << "x" << c.taille.height());
        EXPECT_EQ(PlacePanneau::auCentre(c.zone, c.taille), c.attendu);
    }
}

TEST(PlacePanneauTest, AuRetourLaPlaceRetenueTantQuUnEcranLaMontre)
{
    const std::vector<QRect> zones{principal, secondaire};
    const QSize taille(420, 476);
    const QPoint centre = PlacePanneau::auCentre(principal, taille);
    const struct
    {
        const char* nom;
        std::optional<QPoint> retenue;
        std::vector<QRect> zones;
        QPoint attendu;
    } cas[] = {
        {"jamais montrée", std::nullopt, zones, centre},
        {"sur l'écran principal", QPoint(300, 200), zones, {300, 200}},
        {"au bord haut gauche", QPoint(0, 0), zones, {0, 0}},
        {"sur le second écran, plus haut", QPoint(2000, -90), zones, {2000, -90}},
        {"à cheval sur les deux", QPoint(1300, 100), zones, {1300, 100}},
        {"en partie hors de l'écran", QPoint(-400, 900), zones, {-400, 900}},
        {"le second écran parti", QPoint(2000, -90), {principal}, centre},
        {"hors de tout écran", QPoint(5000, 5000), zones, centre},
        {"juste à côté du bord", QPoint(1512 + 1920, 0), zones, centre},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(PlacePanneau::auRetour(c.retenue, taille, c.zones, principal), c.attendu);
    }
}

TEST(PlacePanneauTest, PixelsDuServeurEtPixelsDeQt)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infini = std::numeric_limits<double>::infinity();
    const struct
    {
        QPoint pixels;
        double ratio;
        QPoint qt;
    } cas[] = {
        {{546, 269}, 1, {546, 269}},
        {{1092, 538}, 2, {546, 269}},
        {{-196, -98}, 2, {-98, -49}},
        // Half pixels round away from zero.
        {{301, 3}, 2, {151, 2}},
        {{300, 200}, 1.5, {200, 133}},
        // A ratio that means nothing counts as 1.
        {{546, 269}, 0, {546, 269}},
        {{546, 269}, -2, {546, 269}},
        {{546, 269}, nan, {546, 269}},
        {{546, 269}, infini, {546, 269}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::Message() << c.pixels.x() << "," << c.pixels.y() << " à " << c.ratio);
        EXPECT_EQ(PlacePanneau::depuisLesPixels(c.pixels, c.ratio), c.qt);
    }
    // And back, for the ratios that keep whole pixels.
    for (const double ratio : {1.0, 2.0, 0.0, nan})
        EXPECT_EQ(PlacePanneau::versLesPixels({546, -49}, ratio), ratio == 2.0 ? QPoint(1092, -98) : QPoint(546, -49));
    EXPECT_EQ(PlacePanneau::versLesPixels({200, 133}, 1.5), QPoint(300, 200));
}

} // namespace
