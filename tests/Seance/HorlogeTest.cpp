/*
 * Checks a clock that moves only when told to and one that follows the system date. The settable
 * clock is changed through its own type but read through a shared Horloge pointer, so both must
 * see the same instant.
 */
#include "Seance/HorlogeReglable.hpp"
#include "Seance/HorlogeSysteme.hpp"
#include "Seance/support/Fabrique.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

using namespace Seance;
using Fabrique::heure;

TEST(HorlogeReglable, ImmobileEntreDeuxReglages)
{
    auto horloge = std::make_shared<HorlogeReglable>(heure(9));
    std::shared_ptr<Horloge> vue = horloge;
    EXPECT_EQ(vue->maintenant(), heure(9));
    EXPECT_EQ(vue->maintenant(), vue->maintenant());

    horloge->avancer(360);
    EXPECT_EQ(vue->maintenant(), heure(9, 6));
    horloge->avancer(-7200);
    EXPECT_EQ(vue->maintenant(), heure(7, 6));
    horloge->regler(heure(23, 59, 59.999));
    EXPECT_EQ(vue->maintenant(), heure(23, 59, 59.999));
}

TEST(HorlogeReglable, AvanceesConcurrentesToutesComptees)
{
    HorlogeReglable horloge(Fondation::Instant::depuisUnix(0));
    std::vector<std::thread> fils;
    for (int f = 0; f < 4; ++f)
        fils.emplace_back([&] {
            // Each thread adds 10000 steps of one second, so the four reach 40000 s only if no
            // concurrent addition is lost.
            for (int i = 0; i < 10000; ++i) {
                horloge.avancer(1);
                (void)horloge.maintenant();
            }
        });
    for (auto& f : fils)
        f.join();
    EXPECT_EQ(horloge.maintenant(), Fondation::Instant::depuisUnix(40000));
}

TEST(HorlogeSysteme, SuitLaDateDuSysteme)
{
    HorlogeSysteme horloge;
    const Fondation::Instant avant = Fondation::Instant::maintenant();
    const Fondation::Instant lu = horloge.maintenant();
    // Bracketing the reading between two direct ones needs no tolerance, provided the system date
    // is not set back meanwhile.
    EXPECT_LE(avant, lu);
    EXPECT_LE(lu, Fondation::Instant::maintenant());
}
