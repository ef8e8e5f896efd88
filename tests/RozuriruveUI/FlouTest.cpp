#include "RozuriruveUI/Flou.hpp"

#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

using namespace RozuriruveUI;

namespace {

TEST(FlouTest, TroisBoitesOntLaVarianceDeLaGaussienne)
{
    for (double sigma : {1.0, 2.5, 4.0, 7.0, 28.0, 30.0}) {
        SCOPED_TRACE(sigma);
        int largeurs[3];
        largeursDesBoites(sigma, largeurs);
        double variance = 0;
        for (int w : largeurs) {
            EXPECT_EQ(w % 2, 1);
            variance += (static_cast<double>(w) * w - 1) / 12;
        }
        // Odd widths only approach it: within one box step.
        EXPECT_NEAR(std::sqrt(variance), sigma, 0.6);
    }
}

TEST(FlouTest, UnPointSEtaleCommeUneGaussienneSansSAssombrir)
{
    // A single white dot at half opacity in the middle of a clear image.
    QImage image(121, 121, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setPixelColor(60, 60, QColor::fromRgbF(1, 1, 1, 1));
    const double sigma = 6;
    // Spread the dot's weight over a disc first, so that the 8-bit result keeps enough of it to measure.
    {
        QPainter p(&image);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgbF(1, 1, 1, 0.5));
        p.drawRect(QRectF(58, 58, 5, 5));
    }
    flouGaussien(image, sigma);
    double masse = 0, momentX = 0;
    double pireEcart = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const double a = qAlpha(p) / 255.0;
            masse += a;
            momentX += a * (x - 60) * (x - 60);
            // Premultiplied white stays white once the alpha is divided out: no grey fringe.
            if (qAlpha(p) > 8) pireEcart = std::max(pireEcart, 1 - qRed(p) / static_cast<double>(qAlpha(p)));
        }
    // 5 × 5 pixels of half white (one is full white): the weight is kept, to rounding.
    EXPECT_NEAR(masse, 24 * 0.5 + 1, 1.0);
    // The spread is that of the Gaussian plus that of the 5-pixel square (variance 2).
    EXPECT_NEAR(std::sqrt(momentX / masse), std::sqrt(sigma * sigma + 2), 0.6);
    EXPECT_LT(pireEcart, 0.05);
    // Far corners stay clear.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
}

TEST(FlouTest, UnPetitFlouNeChangeRien)
{
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setPixel(3, 3, qRgba(255, 0, 0, 255));
    const QImage avant = image;
    flouGaussien(image, 0.3);
    EXPECT_EQ(image, avant);
}

} // namespace
