// The tray's icon drawn in code, read pixel by pixel at 4 device pixels per point.

#include "Zidedevovozez/VevedavevuzirAde/IconeBarre.hpp"

#include <QPainter>
#include <filesystem>
#include <gtest/gtest.h>

using namespace Zidedevovozez;

namespace {

/// The alpha at a point given in the icon's points.
int alpha(const QImage& image, double x, double y)
{
    const double echelle = image.devicePixelRatio();
    return qAlpha(image.pixel(static_cast<int>(x * echelle), static_cast<int>(y * echelle)));
}

} // namespace

TEST(IconeBarreTest, UnDisqueOpaqueAuxYeuxEtAuxCoinsTransparents)
{
    const QImage image = IconeBarre::image(4);
    ASSERT_EQ(image.size(), QSize(72, 72));
    const auto dossier = std::filesystem::path(ZDZ_BINARY_DIR) / "images-essais";
    std::filesystem::create_directories(dossier);
    image.save(QString::fromStdString((dossier / "icone-barre-x4.png").string()));

    struct Point
    {
        const char* nom;
        double x, y;
        bool opaque;
    };
    // A disc 16 points across from y = 1; the eyes about 2.4 x 4.4 points, 1.2 apart, their centres at y ≈ 8.2
    // and x ≈ 7.2 and 10.8.
    const Point points[] = {
        {"centre du bas du disque", 9, 14, true},  {"bord gauche du disque", 1.6, 9, true},
        {"entre les yeux", 9, 8.2, true},          {"sous les yeux", 7.2, 11.2, true},
        {"œil gauche", 7.2, 8.2, false},           {"œil droit", 10.8, 8.2, false},
        {"haut de l'œil gauche", 7.2, 6.4, false}, {"au-dessus du disque", 9, 0.5, false},
        {"coin haut gauche", 0.2, 0.2, false},     {"coin haut droit", 17.8, 0.2, false},
        {"coin bas gauche", 0.2, 17.8, false},     {"coin bas droit", 17.8, 17.8, false},
        {"dernière ligne", 9, 17.9, false},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(p.nom);
        if (p.opaque)
            EXPECT_EQ(alpha(image, p.x, p.y), 255);
        else
            EXPECT_EQ(alpha(image, p.x, p.y), 0);
    }
}

TEST(IconeBarreTest, LaFormeGardeeLaCouleurDonnee)
{
    const QImage blanche = IconeBarre::image(2, Qt::white);
    const QColor disque = blanche.pixelColor(18, 28);
    EXPECT_EQ(disque.alpha(), 255);
    EXPECT_EQ(disque.rgb(), QColor(Qt::white).rgb());
    EXPECT_EQ(IconeBarre::image(2).pixelColor(18, 28).rgb(), QColor(Qt::black).rgb());
}

TEST(IconeBarreTest, SansPeintreActifRienNEstDessine)
{
    EXPECT_FALSE(IconeBarre::dessiner(nullptr, QRectF(0, 0, 18, 18)));
    QPainter inactif;
    EXPECT_FALSE(IconeBarre::dessiner(&inactif, QRectF(0, 0, 18, 18)));
    QImage image(18, 18, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter peintre(&image);
    EXPECT_TRUE(IconeBarre::dessiner(&peintre, QRectF(0, 0, 18, 18)));
}
