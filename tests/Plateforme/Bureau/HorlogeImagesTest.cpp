/*
 * Checks two frame clocks that call their subscribers with each frame's time: one moved forward by
 * hand, the other driven by Qt in real time. The manual clock allows exact counts and instants,
 * while the Qt clock is checked by order and minimum duration, which hold on a busy machine. Both
 * tie frames to subscriptions, so disconnecting ends the calls.
 */
#include "Plateforme/HorlogeImagesManuelle.hpp"
#include "Plateforme/HorlogeImagesQt.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <gtest/gtest.h>

using Plateforme::HorlogeImagesManuelle;

namespace {

TEST(HorlogeImagesTest, LHorlogeManuelleLivreUneImageParPeriodeDateeParSonPropreInstant)
{
    HorlogeImagesManuelle horloge(60);
    std::vector<double> instants;
    auto connexion = horloge.chaqueImage([&](double t) { instants.push_back(t); });
    horloge.avancer(0.05); // three frames: 1/60, 2/60, 3/60
    ASSERT_EQ(instants.size(), 3u);
    EXPECT_DOUBLE_EQ(instants[0], 1.0 / 60);
    EXPECT_DOUBLE_EQ(instants[2], 3.0 / 60);
    EXPECT_DOUBLE_EQ(horloge.maintenant(), 0.05);
    // Ten seconds in small uneven steps: 600 frames in all, none lost to rounding.
    for (int i = 0; i < 1000; ++i)
        horloge.avancer(0.00995);
    // The total is 0.05 + 1000 × 0.00995 = 10 seconds. Each step is shorter than a period of 1/60,
    // so time left over from one step must count towards the next frame.
    EXPECT_EQ(instants.size(), 600u);
    EXPECT_NEAR(instants.back(), 10.0, 1e-9);
}

TEST(HorlogeImagesTest, UnAbonneQuiSeDebrancheDansSonAppelNeRecoitPlusRien)
{
    HorlogeImagesManuelle horloge(30);
    int images = 0;
    // Declared before the subscription because the callback captures it by reference in order to
    // disconnect itself.
    Fondation::Connexion connexion;
    connexion = horloge.chaqueImage([&](double) {
        if (++images == 2) connexion.deconnecter();
    });
    // This single advance spans 30 periods, so the disconnection must take effect in the middle of
    // the delivery, not at the next advance.
    horloge.avancer(1);
    EXPECT_EQ(images, 2);
    EXPECT_EQ(horloge.nombreDImages(), 2);
}

TEST(HorlogeImagesTest, LHorlogeQtBatALaCadenceSansDeriveEtSArreteSansAbonne)
{
    Plateforme::HorlogeImagesQt horloge(100);
    EXPECT_EQ(horloge.cadence(), 100);
    std::vector<double> instants;
    const double depart = horloge.maintenant();
    auto connexion = horloge.chaqueImage([&](double t) { instants.push_back(t); });
    // Stops the test on failure, since reading instants[19] below needs at least 20 entries.
    ASSERT_TRUE(Essai::attendreQue([&] { return instants.size() >= 20; }, 5));
    for (std::size_t i = 1; i < instants.size(); ++i)
        EXPECT_GT(instants[i], instants[i - 1]);
    // Frames sit on a grid from the start: 20 frames never take less than 19 periods (less a millisecond of timer
    // rounding per frame), whatever the load.
    EXPECT_GE(instants[19] - depart, 0.19 - 0.001);
    connexion.deconnecter();
    const std::size_t arret = instants.size();
    Essai::tourner(0.1);
    EXPECT_EQ(instants.size(), arret);
    // Listening again starts the frames again.
    auto reprise = horloge.chaqueImage([&](double t) { instants.push_back(t); });
    ASSERT_TRUE(Essai::attendreQue([&] { return instants.size() > arret; }, 5));
}

TEST(HorlogeImagesTest, LHorlogeQtPrendLaFrequenceDeLEcranPrincipal)
{
    // Built without a rate, the clock takes the primary screen's, which is 60 here.
    EXPECT_EQ(Plateforme::HorlogeImagesQt().cadence(), 60);
    EXPECT_EQ(&Plateforme::HorlogeImagesQt::partagee(), &Plateforme::HorlogeImagesQt::partagee());
}

} // namespace
