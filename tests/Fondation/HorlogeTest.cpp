#include "Fondation/HorlogeReglable.hpp"
#include "Fondation/HorlogeSysteme.hpp"

#include <gtest/gtest.h>

using Fondation::HorlogeReglable;
using Fondation::Instant;

TEST(HorlogeReglable, AvancerDeplaceLesDeuxHorlogesReculerNeDeplaceQueLaDate)
{
    HorlogeReglable horloge(Instant::depuisUnix(1000), 50);
    horloge.avancer(2.5);
    EXPECT_EQ(horloge.maintenant(), Instant::depuisUnix(1002.5));
    EXPECT_EQ(horloge.monotone(), 52.5);

    horloge.avancer(-10);
    EXPECT_EQ(horloge.maintenant(), Instant::depuisUnix(992.5));
    EXPECT_EQ(horloge.monotone(), 52.5);

    horloge.regler(Instant::depuisUnix(5));
    EXPECT_EQ(horloge.maintenant(), Instant::depuisUnix(5));
    EXPECT_EQ(horloge.monotone(), 52.5);
}

TEST(HorlogeSysteme, LHorlogeMonotoneNeRecule)
{
    Fondation::HorlogeSysteme horloge;
    double precedente = horloge.monotone();
    for (int i = 0; i < 1000; ++i) {
        const double lecture = horloge.monotone();
        ASSERT_GE(lecture, precedente);
        precedente = lecture;
    }
    EXPECT_NEAR(horloge.maintenant().secondes, Instant::maintenant().secondes, 1.0);
}
