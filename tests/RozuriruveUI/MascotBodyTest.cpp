#include "RozuriruveUI/MascotBody.hpp"

#include "RozuriruveUI/HappyEye.hpp"
#include "RozuriruveUI/HeartEye.hpp"

#include <QPainterPath>
#include <gtest/gtest.h>

using namespace RozuriruveUI;

namespace {

QPointF element(const QPainterPath& chemin, int i)
{
    const QPainterPath::Element e = chemin.elementAt(i);
    return {e.x, e.y};
}

void proche(QPointF obtenu, QPointF voulu, double tolerance)
{
    EXPECT_NEAR(obtenu.x(), voulu.x(), tolerance);
    EXPECT_NEAR(obtenu.y(), voulu.y(), tolerance);
}

TEST(MascotBodyTest, LeCorpsRondEtSesYeuxDeReference)
{
    const MascotBody& rond = MascotBody::round();
    EXPECT_EQ(rond.aspect, 1);
    EXPECT_EQ(rond.eyeY, -0.05);
    EXPECT_EQ(rond.outline, 0);
    EXPECT_DOUBLE_EQ(rond.eyeWidth, 0.12135922330097088);
    EXPECT_DOUBLE_EQ(rond.eyeHeight, 0.23058252427184467);
    EXPECT_DOUBLE_EQ(rond.eyeGap, 0.06067961165048544);
    // The silhouette is the circle of the frame it is given.
    const QPainterPath cercle = rond.shape(QRectF(10, 20, 40, 40));
    EXPECT_EQ(cercle.boundingRect(), QRectF(10, 20, 40, 40));
    EXPECT_TRUE(cercle.contains(QPointF(30, 40)));
    EXPECT_FALSE(cercle.contains(QPointF(12, 22)));
}

TEST(MascotBodyTest, LeCoeurSAjusteASonRectangle)
{
    const QPainterPath coeur = HeartEye::path(QRectF(0, 0, 100, 100));
    // From the bottom tip, a curve to the left edge, a tiny joining line, then the first lobe's arc.
    proche(element(coeur, 0), {50, 100}, 1e-9);
    proche(element(coeur, 3), {0, 32}, 1e-9);
    ASSERT_EQ(coeur.elementAt(4).type, QPainterPath::LineToElement);
    proche(element(coeur, 4), {0.38, 32.34}, 0.05);
    // Back to the tip, closed.
    proche(element(coeur, coeur.elementCount() - 1), {50, 100}, 1e-9);
    const QRectF boite = coeur.boundingRect();
    EXPECT_NEAR(boite.top(), 3, 0.01);
    EXPECT_NEAR(boite.bottom(), 100, 1e-9);
    EXPECT_NEAR(boite.left(), 0, 0.01);
    EXPECT_NEAR(boite.right(), 100, 0.01);
    // Two lobes over the top with a notch between them at (50, 28); the second ends near (99.6, 32.3).
    EXPECT_TRUE(coeur.contains(QPointF(25, 6)));
    EXPECT_TRUE(coeur.contains(QPointF(75, 6)));
    EXPECT_FALSE(coeur.contains(QPointF(50, 20)));
    EXPECT_TRUE(coeur.contains(QPointF(50, 35)));
    bool finDuSecondLobe = false;
    for (int i = 0; i < coeur.elementCount(); ++i)
        if (std::abs(coeur.elementAt(i).x - 99.62) < 0.05 && std::abs(coeur.elementAt(i).y - 32.34) < 0.05)
            finDuSecondLobe = true;
    EXPECT_TRUE(finDuSecondLobe);
    // Fitted to any rectangle.
    const QRectF petit = HeartEye::path(QRectF(10, 20, 17, 16)).boundingRect();
    EXPECT_NEAR(petit.top(), 20 + 0.28 * 16 - 0.25 * 17, 0.01);
    EXPECT_NEAR(petit.bottom(), 36, 1e-9);
}

TEST(MascotBodyTest, LOeilHeureuxEstUneArcheOuverte)
{
    const QPainterPath arche = HappyEye::path(QRectF(0, 0, 100, 50));
    proche(element(arche, 0), {0, 50}, 1e-9);
    proche(element(arche, arche.elementCount() - 1), {100, 50}, 1e-9);
    // A quadratic curve with its control at (50, -45) peaks at half of it: y = 2.5.
    EXPECT_NEAR(arche.boundingRect().top(), 2.5, 1e-6);
    proche(arche.pointAtPercent(0.5), {50, 2.5}, 1e-6);
    // One curve, left open: a move and a curve, no closing line back to the start.
    EXPECT_EQ(arche.elementCount(), 4);
}

} // namespace
