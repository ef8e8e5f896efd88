/*
 * Checks the two readings a clock offers: a date, which may be set back, and a monotone count,
 * which may not. The adjustable clock is moved by hand and compared with exact values, while the
 * system clock is compared with the platform's own within a tolerance.
 */
#include "Fondation/HorlogeReglable.hpp"
#include "Fondation/HorlogeSysteme.hpp"

#include <ctime>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using Fondation::HorlogeReglable;
using Fondation::Instant;

TEST(HorlogeReglable, AvancerDeplaceLesDeuxHorlogesReculerNeDeplaceQueLaDate)
{
    HorlogeReglable horloge(Instant::depuisUnix(1000), 50);
    horloge.avancer(2.5);
    EXPECT_EQ(horloge.maintenant(), Instant::depuisUnix(1002.5));
    EXPECT_EQ(horloge.monotone(), 52.5);

    // The date goes from 1002.5 to 992.5, but the monotone reading stays at 52.5.
    horloge.avancer(-10);
    EXPECT_EQ(horloge.maintenant(), Instant::depuisUnix(992.5));
    EXPECT_EQ(horloge.monotone(), 52.5);

    horloge.regler(Instant::depuisUnix(5));
    EXPECT_EQ(horloge.maintenant(), Instant::depuisUnix(5));
    EXPECT_EQ(horloge.monotone(), 52.5);
}

TEST(HorlogeReglable, ImmobileEntreDeuxReglagesEtAvanceesConcurrentesToutesComptees)
{
    HorlogeReglable horloge(Instant::depuisUnix(0));
    EXPECT_EQ(horloge.maintenant(), horloge.maintenant());
    std::vector<std::thread> fils;
    for (int f = 0; f < 4; ++f)
        fils.emplace_back([&] {
            // Four threads of 10000 steps make 40000; a lost update would leave less. Whole
            // numbers of this size are exact in a double, so strict equality holds. The reads
            // between steps add contention.
            for (int i = 0; i < 10000; ++i) {
                horloge.avancer(1);
                (void)horloge.maintenant();
                (void)horloge.monotone();
            }
        });
    for (auto& f : fils)
        f.join();
    EXPECT_EQ(horloge.maintenant(), Instant::depuisUnix(40000));
    EXPECT_EQ(horloge.monotone(), 40000);
}

TEST(HorlogeSysteme, LHorlogeMonotoneEstCelleDuSystemeEtNeReculePas)
{
    Fondation::HorlogeSysteme horloge;
    double precedente = horloge.monotone();
    for (int i = 0; i < 1000; ++i) {
        const double lecture = horloge.monotone();
        // Equality is allowed, since two close readings may fall on the same tick.
        ASSERT_GE(lecture, precedente);
        precedente = lecture;
    }
    EXPECT_NEAR(horloge.maintenant().secondes, Instant::maintenant().secondes, 1.0);
    timespec monotone{};
    ::clock_gettime(CLOCK_MONOTONIC, &monotone);
    EXPECT_NEAR(horloge.monotone(), static_cast<double>(monotone.tv_sec) + monotone.tv_nsec * 1e-9, 0.5);
}
