#include "Plateforme/HorlogeImagesManuelle.hpp"
#include "RozuriruveUI/Animated.hpp"
#include "RozuriruveUI/Motion.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using namespace RozuriruveUI;

namespace {

/// The highest value reached on the way from 0 to 1, sampled finely.
double depassement(const Animation& a)
{
    double maximum = 0;
    for (double t = 0; t < 3; t += 1e-4)
        maximum = std::max(maximum, etape(a, 0, 0, 1, t).valeur);
    return maximum - 1;
}

TEST(MouvementTest, LesRessortsDepassentCommeLeVeutLeurAmortissement)
{
    // A damped oscillator released at rest overshoots by exp(-πζ / √(1-ζ²)).
    for (const auto& [nom, ressort] :
         {std::pair{"snappy", Motion::snappy}, {"bouncy", Motion::bouncy}, {"flow", Motion::flow}}) {
        SCOPED_TRACE(nom);
        const double zeta = ressort.dampingFraction;
        EXPECT_NEAR(depassement(ressort), std::exp(-std::numbers::pi * zeta / std::sqrt(1 - zeta * zeta)), 1e-3);
        EXPECT_TRUE(etape(ressort, 0, 0, 1, 5).auRepos);
        EXPECT_EQ(etape(ressort, 0, 0, 1, 5).valeur, 1);
    }
    // Its first peak comes half a damped period after the start.
    const double zeta = 0.6, omega = 2 * std::numbers::pi / 0.3;
    const double pic = std::numbers::pi / (omega * std::sqrt(1 - zeta * zeta));
    EXPECT_NEAR(etape(Motion::snappy, 0, 0, 1, pic).vitesse, 0, 1e-6);
    EXPECT_GT(etape(Motion::snappy, 0, 0, 1, pic).valeur, 1.09);
    // Critical and heavy damping never overshoot.
    EXPECT_LT(depassement(Animation::ressort(0.5, 1)), 1e-9);
    EXPECT_LT(depassement(Animation::ressort(0.5, 1.6)), 1e-9);
    EXPECT_EQ(Motion::quick, Motion::snappy);
    EXPECT_EQ(Motion::gentle, Motion::flow);
}

TEST(MouvementTest, AdaptRemplaceToutParUneSortieDouceDe015SousMouvementReduit)
{
    for (const Animation& a : {Motion::snappy, Motion::flow, Animation::enCourbe(2, Animation::Courbe::lineaire)}) {
        EXPECT_EQ(Motion::adapt(a, false), a);
        const Animation reduite = Motion::adapt(a, true);
        EXPECT_EQ(reduite.genre, Animation::Genre::courbe);
        EXPECT_EQ(reduite.duree, 0.15);
        EXPECT_EQ(reduite.courbe, Animation::Courbe::easeOut);
    }
    // An ease-out is ahead of a straight line all the way.
    for (double f : {0.1, 0.5, 0.9})
        EXPECT_GT(progression(Animation::Courbe::easeOut, f), f);
    EXPECT_NEAR(progression(Animation::Courbe::easeInOut, 0.5), 0.5, 1e-6);
}

TEST(MouvementTest, UneValeurAnimeeReprendSaVitesseQuandSaCibleChangeEtFinitUneFois)
{
    Plateforme::HorlogeImagesManuelle horloge(60);
    Animated<double> x(horloge, 0);
    int changements = 0, premiers = 0, seconds = 0;
    x.surChangement = [&] { ++changements; };
    x.animer(100, Motion::snappy, [&] { ++premiers; });
    horloge.avancer(0.1);
    const double avant = x.valeur();
    EXPECT_GT(avant, 0);
    EXPECT_LT(avant, 100);
    // Retargeted backwards while moving forward: it keeps going forward for a moment.
    x.animer(0, Motion::snappy, [&] { ++seconds; });
    horloge.avancer(1.0 / 60);
    EXPECT_GT(x.valeur(), avant);
    horloge.avancer(3);
    EXPECT_EQ(x.valeur(), 0);
    EXPECT_FALSE(x.enMouvement());
    EXPECT_EQ(premiers, 1);
    EXPECT_EQ(seconds, 1);
    const int vus = changements;
    horloge.avancer(1);
    EXPECT_EQ(changements, vus); // at rest it no longer listens to the clock

    // A curve of length 0 (reduced motion's instant fade) lands at once and finishes at once.
    int instantane = 0;
    x.animer(5, Animation::enCourbe(0, Animation::Courbe::easeInOut), [&] { ++instantane; });
    EXPECT_EQ(x.valeur(), 5);
    EXPECT_EQ(instantane, 1);
    // Putting the value somewhere runs the pending completion once.
    int coupe = 0;
    x.animer(50, Motion::flow, [&] { ++coupe; });
    horloge.avancer(0.05);
    x.fixer(7);
    horloge.avancer(2);
    EXPECT_EQ(x.valeur(), 7);
    EXPECT_EQ(coupe, 1);
}

TEST(MouvementTest, UnPointEtUneCouleurSAnimentComposanteParComposante)
{
    Plateforme::HorlogeImagesManuelle horloge(60);
    Animated<QPointF> point(horloge, QPointF(0, 0));
    point.animer(QPointF(10, -20), Animation::enCourbe(0.5, Animation::Courbe::lineaire));
    horloge.avancer(0.25);
    EXPECT_NEAR(point.valeur().x(), 5, 0.2);
    EXPECT_NEAR(point.valeur().y(), -10, 0.4);
    horloge.avancer(0.3);
    EXPECT_EQ(point.valeur(), QPointF(10, -20));

    Animated<QColor> couleur(horloge, QColor(0, 0, 0, 0));
    couleur.animer(QColor(255, 255, 255, 255), Motion::flow);
    horloge.avancer(4);
    EXPECT_EQ(couleur.valeur(), QColor(255, 255, 255, 255));
}

} // namespace
