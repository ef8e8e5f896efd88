/*
 * Builds session records out of time slices, absences and distractions, asks each for its snapshot
 * at a chosen instant, and compares it with figures worked out by hand. The record stores no
 * running totals here: the same record gives different results as the instant moves, which is how
 * the tests follow time without waiting. The first test fixes the neutral snapshot, the second
 * covers the phases, and the last covers attention and noted thoughts.
 */
#include "Seance/Instantane.hpp"

#include "Seance/SeanceEnCours.hpp"
#include "Seance/support/Fabrique.hpp"

#include <gtest/gtest.h>

using namespace Seance;
using Fabrique::heure;
using Fondation::Instant;

TEST(Instantane, VideSansSeance)
{
    const Instantane& vide = Instantane::vide();
    EXPECT_EQ(vide, Instantane{});
    EXPECT_EQ(vide.etat, Etat::aucuneSeance());
    EXPECT_FALSE(vide.intention || vide.cyclesPrevus || vide.tempsPrevuDeLaPhase || vide.tempsRestant || vide.echeance);
    EXPECT_EQ(vide.cycle, 0);
    EXPECT_EQ(vide.tempsDansLaPhase + vide.depassement + vide.tempsDeTravail + vide.tempsConcentre, 0);
    EXPECT_FALSE(vide.estAbsent || vide.estDecroche);
    EXPECT_EQ(vide.nombreDePensees, 0);
}

// Each case: a record, an instant, and the whole snapshot expected, worked out from the slices.
TEST(Instantane, Phases)
{
    struct Cas
    {
        const char* quoi;
        SeanceEnCours seance;
        Instant a;
        Instantane attendu;
    };
    // Builds an expected snapshot. Absence, distraction and the thought count keep their defaults,
    // since the records in the table have none of them.
    auto instantane = [](Etat etat, int cycle, std::optional<int> prevus, double dans, std::optional<double> plan,
                         std::optional<double> reste, double depasse, std::optional<Instant> echeance, double travail,
                         double concentre) {
        Instantane i;
        i.etat = etat;
        i.intention = "Écrire le chapitre 3";
        i.cycle = cycle;
        i.cyclesPrevus = prevus;
        i.tempsDansLaPhase = dans;
        i.tempsPrevuDeLaPhase = plan;
        i.tempsRestant = reste;
        i.depassement = depasse;
        i.echeance = echeance;
        i.tempsDeTravail = travail;
        i.tempsConcentre = concentre;
        return i;
    };
    // Without a planned number of cycles, the expected snapshot must carry nullopt there, yet the
    // long break still has a planned length.
    ReglagesPomodoro sansFin = ReglagesPomodoro::parDefaut();
    sansFin.cyclesPrevus.reset();

    // A slice without an end runs up to the instant asked. In the overrun long break, 9:25 to 9:45
    // is 1200 s against 900 planned: the remainder stops at 0, the overrun is 300, the deadline
    // stays at 9:40 and work stays at 1500. In the 45-minute free session, the two work slices
    // give 1200 + 600 = 1800 s of 2700, so 900 s remain from 9:40 and the ten-minute suspension
    // has pushed the deadline to 9:55.
    const std::vector<Cas> cas{
        {"début de séance", Fabrique::seance(Fabrique::pomodoro(), {Fabrique::travail(1, heure(9))}), heure(9, 10),
         instantane(Etat::travail(1), 1, 4, 600, 1500, 900, 0, heure(9, 25), 600, 600)},
        // Cycle 2 has run 1600 s against 1500 planned: the deadline lies 100 s in the past.
        {"dépassement en cycle 2",
         Fabrique::seance(Fabrique::pomodoro(), {Fabrique::travail(1, heure(9), heure(9, 25)),
                                                 Fabrique::pause(PauseGenre::courte, 1, heure(9, 25), heure(9, 30)),
                                                 Fabrique::travail(2, heure(9, 30))}),
         heure(9, 56, 40), instantane(Etat::travail(2), 2, 4, 1600, 1500, 0, 100, heure(9, 55), 3100, 3100)},
        // 600 s of work then suspended: the phase time does not grow with the suspension, and no deadline.
        {"suspendue en cycle 1",
         Fabrique::seance(Fabrique::pomodoro(),
                          {Fabrique::travail(1, heure(9), heure(9, 10)), Fabrique::suspension(1, heure(9, 10))}),
         heure(11), instantane(Etat::suspendue(1), 1, 4, 600, 1500, 900, 0, std::nullopt, 600, 600)},
        {"pause courte après le cycle 3, commencée il y a 120 s",
         Fabrique::seance(Fabrique::pomodoro(60),
                          {Fabrique::travail(1, heure(9), heure(9, 1)), Fabrique::travail(2, heure(9, 1), heure(9, 2)),
                           Fabrique::travail(3, heure(9, 2), heure(9, 3)),
                           Fabrique::pause(PauseGenre::courte, 3, heure(9, 3))}),
         heure(9, 5), instantane(Etat::pause(PauseGenre::courte, 3), 3, 4, 120, 300, 180, 0, heure(9, 8), 180, 180)},
        {"pause longue dépassée",
         Fabrique::seance(ModeDeSeance::pomodoro(sansFin), {Fabrique::travail(4, heure(9), heure(9, 25)),
                                                            Fabrique::pause(PauseGenre::longue, 4, heure(9, 25))}),
         heure(9, 45),
         instantane(Etat::pause(PauseGenre::longue, 4), 4, std::nullopt, 1200, 900, 0, 300, heure(9, 40), 1500, 1500)},
        {"libre sans durée", Fabrique::seance(ModeDeSeance::libre(std::nullopt), {Fabrique::travail(1, heure(9))}),
         heure(13),
         instantane(Etat::travail(1), 1, std::nullopt, 14400, std::nullopt, std::nullopt, 0, std::nullopt, 14400,
                    14400)},
        {"libre de 45 min",
         Fabrique::seance(ModeDeSeance::libre(2700),
                          {Fabrique::travail(1, heure(9), heure(9, 20)),
                           Fabrique::suspension(1, heure(9, 20), heure(9, 30)), Fabrique::travail(1, heure(9, 30))}),
         heure(9, 40), instantane(Etat::travail(1), 1, std::nullopt, 1800, 2700, 900, 0, heure(9, 55), 1800, 1800)},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        EXPECT_EQ(c.seance.instantane(c.a), c.attendu);
        // The deadline can also be asked for alone, and must agree with the one inside the
        // snapshot, including when there is none.
        EXPECT_EQ(c.seance.echeance(c.a), c.attendu.echeance);
    }
}

TEST(Instantane, AbsenceOuverteArreteLeTempsConcentre)
{
    // The absence has no end, so it runs up to the instant asked, while the distraction from 9:02
    // to 9:03 is already closed and counts for 60 s.
    SeanceEnCours seance =
        Fabrique::seance(Fabrique::pomodoro(), {Fabrique::travail(1, heure(9))}, {Fabrique::absence(heure(9, 10))},
                         {Fabrique::decrochage(heure(9, 2), heure(9, 3))});
    seance.pensees.push_back(Pensee{Fondation::Uuid::aleatoire(), "idée", heure(9, 1)});
    seance.pensees.push_back(Pensee{Fondation::Uuid::aleatoire(), "autre idée", heure(9, 4)});

    const Instantane a = seance.instantane(heure(9, 15));
    const Instantane b = seance.instantane(heure(9, 20));
    EXPECT_TRUE(a.estAbsent);
    EXPECT_FALSE(a.estDecroche);
    EXPECT_EQ(a.nombreDePensees, 2);
    EXPECT_EQ(a.tempsDeTravail, 900);
    // Work time keeps growing through an absence, from 900 s to 1200 s; only the concentrated time
    // stops.
    EXPECT_EQ(b.tempsDeTravail, 1200);
    // 10 min of work before the absence, of which 1 min distracted.
    EXPECT_EQ(a.tempsConcentre, 540);
    EXPECT_EQ(b.tempsConcentre, 540);

    // Closing the absence at 9:16 and opening a distraction at 9:17 leaves one more attentive
    // minute. From the 1200 s of work at 9:20, take 360 s of absence, 60 s of the first
    // distraction and 180 s of the second: 600 s remain.
    seance.absences.back().fin = heure(9, 16);
    seance.decrochages.push_back(Fabrique::decrochage(heure(9, 17)));
    const Instantane c = seance.instantane(heure(9, 20));
    EXPECT_FALSE(c.estAbsent);
    EXPECT_TRUE(c.estDecroche);
    EXPECT_EQ(c.tempsConcentre, 540 + 60);
}
