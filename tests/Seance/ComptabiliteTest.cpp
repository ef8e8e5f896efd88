/*
 * Checks the figures a session record gives at a chosen instant: time worked, paused, absent,
 * distracted and focused, cycles finished and overrun. Range union and overlap come first, as the
 * later figures follow the same ideas: absences and distractions are merged, then counted only
 * where they meet work. A slice or interval without an end runs up to the instant asked for. Whole
 * seconds allow exact comparisons; the last case uses fractions to bring out rounding.
 */
#include "Seance/Plage.hpp"
#include "Seance/SeanceEnCours.hpp"
#include "Seance/support/Fabrique.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

using namespace Seance;
using Fabrique::heure;
using Fondation::Instant;

namespace {

Instant s(double secondes)
{
    return Instant::depuisUnix(secondes);
}
// The ends are taken as given, so p(8, 5) makes a reversed range, which the cases below use as
// input.
Plage p(double debut, double fin)
{
    return Plage{s(debut), s(fin)};
}

// The overlap as defined: every pair, one by one.
double chevauchementParPaires(const std::vector<Plage>& a, const std::vector<Plage>& b)
{
    double total = 0;
    for (const Plage& x : a)
        for (const Plage& y : b) {
            double debut = std::max(x.debut.secondes, y.debut.secondes);
            double fin = std::min(x.fin.secondes, y.fin.secondes);
            // Touching ranges give fin == debut and reversed ones fin < debut, so neither adds
            // anything. [0, 10] with [5, 20] gives a start of 5 and an end of 10, hence 5.
            if (fin > debut) total += fin - debut;
        }
    return total;
}

} // namespace

// -- Ranges ----------------------------------------------------------------------------------------------------

TEST(Plage, Reunion)
{
    struct Cas
    {
        const char* quoi;
        std::vector<Plage> entree;
        std::vector<Plage> attendu;
    };
    // The union comes back sorted, with touching ranges joined and empty or reversed ones dropped.
    // The chain sorts to [1, 3], [2, 5], [4, 6], and its end grows from 3 to 5 to 6. With a shared
    // start the larger end must win: taking the last one read would shorten [1, 9] to [1, 4].
    const std::vector<Cas> cas{
        {"vide", {}, {}},
        {"longueur nulle", {p(5, 5)}, {}},
        {"longueur négative", {p(8, 5)}, {}},
        {"qui se touchent", {p(0, 300), p(300, 600)}, {p(0, 600)}},
        {"dans le désordre", {p(30, 40), p(10, 20)}, {p(10, 20), p(30, 40)}},
        {"incluse", {p(10, 100), p(20, 30)}, {p(10, 100)}},
        {"en chaîne", {p(4, 6), p(1, 3), p(2, 5)}, {p(1, 6)}},
        {"un point ne relie pas deux plages", {p(1, 2), p(3, 3), p(4, 5)}, {p(1, 2), p(4, 5)}},
        {"même début", {p(1, 9), p(1, 4)}, {p(1, 9)}},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(Plage::reunion(c.entree), c.attendu) << c.quoi;
    EXPECT_EQ(p(8, 5).longueur(), 0);
}

TEST(Plage, Chevauchement)
{
    struct Cas
    {
        const char* quoi;
        std::vector<Plage> a;
        std::vector<Plage> b;
        double attendu;
    };
    const std::vector<Cas> cas{
        {"liste vide", {}, {p(0, 10)}, 0},
        {"autre liste vide", {p(0, 10)}, {}, 0},
        {"qui se touchent", {p(0, 10)}, {p(10, 20)}, 0},
        {"en partie", {p(0, 10)}, {p(5, 20)}, 5},
        {"plusieurs", {p(0, 10), p(20, 30)}, {p(5, 25)}, 10},
        {"une plage dans chaque trou", {p(0, 10), p(20, 30)}, {p(10, 20), p(30, 40)}, 0},
        // Lists that overlap themselves count once per pair.
        {"recouvrements comptés par paire", {p(0, 10), p(0, 10)}, {p(5, 15)}, 10},
        {"dans le désordre", {p(20, 30), p(0, 10)}, {p(25, 26), p(5, 6)}, 2},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(Plage::chevauchement(c.a, c.b), c.attendu) << c.quoi;
}

TEST(Plage, ChevauchementEgalAuCalculParPaires)
{
    // The seed is fixed so that the lists repeat from run to run and the trial number in a failure
    // is enough to find it again.
    std::mt19937 hasard(20261206);
    std::uniform_int_distribution<int> borne(0, 200);
    std::uniform_int_distribution<int> taille(0, 12);
    // Both ends are drawn independently, so reversed, unsorted and overlapping ranges come up
    // often, in lists of 0 to 12.
    auto liste = [&] {
        std::vector<Plage> l(taille(hasard));
        for (Plage& x : l)
            x = p(borne(hasard), borne(hasard));
        return l;
    };
    for (int essai = 0; essai < 2000; ++essai) {
        const std::vector<Plage> a = liste();
        const std::vector<Plage> b = liste();
        SCOPED_TRACE(testing::Message() << "essai " << essai);
        // The bounds are whole numbers up to 200, so the sums are exact whatever the order of the
        // additions, and no tolerance is needed.
        EXPECT_EQ(Plage::chevauchement(a, b), chevauchementParPaires(a, b));
        // Merged lists are sorted and disjoint, a kind of input that the raw draws rarely give.
        const std::vector<Plage> ra = Plage::reunion(a);
        const std::vector<Plage> rb = Plage::reunion(b);
        EXPECT_EQ(Plage::chevauchement(ra, rb), chevauchementParPaires(ra, rb));
    }
}

// -- Figures of a record ---------------------------------------------------------------------------------------

// A Pomodoro session (1500 s of work per cycle) seen at t = 10:05, with every kind of slice and interval:
//
//   work c1   09:00-09:20  1200 s          absences   A1 09:10-09:15  (work 300)
//   susp c1   09:20-09:30   600 s                     A2 09:25-09:33  (work 09:30-09:33: 180)
//   work c1   09:30-09:37   420 s                     A3 09:40-09:44  (work 09:42-09:44: 120)
//   pause c1  09:37-09:42   300 s          décroch.   D1 09:12-09:18  (work 360)
//   work c2   09:42-open   1380 s at t                D2 09:21-09:24  (inside the suspension: 0)
//                                                     D3 09:50-open   (work 900 at t)
//
// work 1200 + 420 + 1380 = 3000; pauses and suspensions 600 + 300 = 900.
// cycle 1: 1620 s -> finished, 120 s over; cycle 2: 1380 s -> not finished.
// absent: 300 + 180 + 120 = 600.
// union of all intervals: [09:10,09:18] [09:21,09:24] [09:25,09:33] [09:40,09:44] [09:50,10:05];
// in work: 480 + 0 + 180 + 120 + 900 = 1680 out of focus -> focused 3000 - 1680 = 1320;
// distracted only: 1680 - 600 = 1080 (D1 09:15-09:18 = 180, D3 = 900); décrochages with work time: D1, D3.
TEST(Comptabilite, SeanceCompleteCalculeeALaMain)
{
    const SeanceEnCours seance = Fabrique::seance(
        Fabrique::pomodoro(1500),
        {Fabrique::travail(1, heure(9), heure(9, 20)), Fabrique::suspension(1, heure(9, 20), heure(9, 30)),
         Fabrique::travail(1, heure(9, 30), heure(9, 37)),
         Fabrique::pause(PauseGenre::courte, 1, heure(9, 37), heure(9, 42)), Fabrique::travail(2, heure(9, 42))},
        {Fabrique::absence(heure(9, 10), heure(9, 15)), Fabrique::absence(heure(9, 25), heure(9, 33)),
         Fabrique::absence(heure(9, 40), heure(9, 44))},
        {Fabrique::decrochage(heure(9, 12), heure(9, 18)), Fabrique::decrochage(heure(9, 21), heure(9, 24)),
         Fabrique::decrochage(heure(9, 50))});
    const Instant t = heure(10, 5);

    EXPECT_EQ(seance.tempsDeTravail(t), 3000);
    EXPECT_EQ(seance.tempsDeTravail(t, 1), 1620);
    EXPECT_EQ(seance.tempsDeTravail(t, 2), 1380);
    EXPECT_EQ(seance.tempsDeTravail(t, 3), 0);
    EXPECT_EQ(seance.tempsDePause(t), 900);
    EXPECT_EQ(seance.cyclesTermines(t), 1);
    // Cycle 2 is 120 s short of its plan, yet this does not offset the 120 s that cycle 1 is over.
    EXPECT_EQ(seance.depassement(t), 120);
    EXPECT_EQ(seance.tempsAbsent(t), 600);
    EXPECT_EQ(seance.tempsHorsConcentration(t), 1680);
    EXPECT_EQ(seance.tempsConcentre(t), 1320);
    EXPECT_EQ(seance.tempsDecroche(t), 1080);
    EXPECT_EQ(seance.nombreDeDecrochages(t), 2);
    // Each interval is measured alone here, with no deduction for absences: D1 gives 360 although
    // 180 of it lies in A1. The three add up to 1260, above the 1080 of tempsDecroche.
    EXPECT_EQ(seance.dureeEnTravail(seance.decrochages[0], t), 360);
    EXPECT_EQ(seance.dureeEnTravail(seance.decrochages[1], t), 0);
    EXPECT_EQ(seance.dureeEnTravail(seance.decrochages[2], t), 900);
    // The planned work is four cycles of 1500 s. The planned duration adds 900 s for the pauses
    // between them, with none after the last cycle.
    EXPECT_EQ(seance.dureePrevue(), 6900);
    EXPECT_EQ(seance.travailPrevu(), 6000);
    EXPECT_EQ(seance.plagesDeTravail(t, 1),
              (std::vector<Plage>{{heure(9), heure(9, 20)}, {heure(9, 30), heure(9, 37)}}));

    // Ten minutes later only the open slice and the open décrochage have grown.
    const Instant plusTard = heure(10, 15);
    EXPECT_EQ(seance.tempsDeTravail(plusTard), 3600);
    // The 600 s added to work lie entirely inside the open D3, so the focused time stays the same.
    // Cycle 2 now has 1980 s, which is 480 over its plan.
    EXPECT_EQ(seance.tempsConcentre(plusTard), 1320);
    EXPECT_EQ(seance.cyclesTermines(plusTard), 2);
    EXPECT_EQ(seance.depassement(plusTard), 120 + 480);
}

TEST(Comptabilite, AbsencesEtDecrochagesSeRecouvrant)
{
    const SeanceEnCours seance =
        Fabrique::seance(ModeDeSeance::libre(std::nullopt), {Fabrique::travail(1, heure(9, 50), heure(11))},
                         {Fabrique::absence(heure(10), heure(10, 5)), Fabrique::absence(heure(10, 5), heure(10, 10))},
                         {Fabrique::decrochage(heure(10, 5), heure(10, 15))});
    // The two absences touch and give 600. The union runs from 10:00 to 10:15, so 900, and only
    // the 300 s after 10:10 count as distraction: where both apply, the time goes to absence.
    const Instant t = heure(11);
    EXPECT_EQ(seance.tempsAbsent(t), 600);
    EXPECT_EQ(seance.tempsHorsConcentration(t), 900);
    EXPECT_EQ(seance.tempsDecroche(t), 300);
}

TEST(Comptabilite, HorsDuTravailRienNeCompte)
{
    const SeanceEnCours seance = Fabrique::seance(
        Fabrique::pomodoro(1500),
        {Fabrique::travail(1, heure(9), heure(9, 25)),
         Fabrique::pause(PauseGenre::courte, 1, heure(9, 25), heure(9, 30)),
         Fabrique::travail(2, heure(9, 30), heure(9, 40)), Fabrique::suspension(2, heure(9, 40))},
        {Fabrique::absence(heure(9, 26), heure(9, 29))},
        {Fabrique::decrochage(heure(9, 41), heure(9, 50)), Fabrique::decrochage(heure(9, 5), heure(9, 5))});
    // The absence lies in the pause, the first décrochage in the suspension, and the second has no
    // length, so none of them meets work. The suspension from 09:40 is still open and gives 1200
    // at 10:00.
    const Instant t = heure(10);
    EXPECT_EQ(seance.tempsAbsent(t), 0);
    EXPECT_EQ(seance.tempsHorsConcentration(t), 0);
    EXPECT_EQ(seance.nombreDeDecrochages(t), 0);
    // Suspensions count as pause time.
    EXPECT_EQ(seance.tempsDePause(t), 300 + 1200);
}

TEST(Comptabilite, TrancheOuverteQuiCommenceApresLInstant)
{
    const SeanceEnCours seance = Fabrique::seance(Fabrique::pomodoro(), {Fabrique::travail(1, heure(10))});
    // The slice starts an hour after the instant asked for; a plain subtraction would give -3600.
    EXPECT_EQ(seance.tempsDeTravail(heure(9)), 0);
    EXPECT_EQ(seance.tempsDePause(heure(9)), 0);
}

TEST(Comptabilite, CyclesTerminesEtDepassement)
{
    struct Cas
    {
        const char* quoi;
        ModeDeSeance mode;
        std::vector<Tranche> tranches;
        Instant a;
        int termines;
        double depassement;
    };
    // Completion and overrun are judged cycle by cycle. In the first row 1600 + 1400 equals two
    // plans, yet one cycle is finished and 100 s are over. Reaching the plan exactly counts as
    // finished, with no overrun. A free session with a duration counts as one cycle. In the row
    // with cycle 3, the cycles work 120, 30 and 90 s against 60. In the last row the final slice
    // belongs to cycle 1, so the 120 s of cycle 4 are not examined.
    const std::vector<Cas> cas{
        {"1600 s puis 1400 s : le cycle court ne compense pas",
         Fabrique::pomodoro(1500),
         {Fabrique::travail(1, heure(9), heure(9, 26, 40)),
          Fabrique::pause(PauseGenre::courte, 1, heure(9, 26, 40), heure(9, 31, 40)),
          Fabrique::travail(2, heure(9, 31, 40), heure(9, 55))},
         heure(10),
         1,
         100},
        {"libre sans durée", ModeDeSeance::libre(std::nullopt), {Fabrique::travail(1, heure(9))}, heure(12), 0, 0},
        {"libre 2700 s, 2800 s travaillées",
         ModeDeSeance::libre(2700),
         {Fabrique::travail(1, heure(9))},
         heure(9, 46, 40),
         1,
         100},
        {"libre 2700 s, 2699 s travaillées",
         ModeDeSeance::libre(2700),
         {Fabrique::travail(1, heure(9))},
         heure(9, 44, 59),
         0,
         0},
        {"pile le temps prévu", Fabrique::pomodoro(1500), {Fabrique::travail(1, heure(9))}, heure(9, 25), 1, 0},
        // Cycle 3 follows a pause, cycles 1 to 3 are examined; cycle 4 would be after the last slice.
        {"pause après le cycle 3",
         Fabrique::pomodoro(60),
         {Fabrique::travail(1, heure(9), heure(9, 2)), Fabrique::travail(2, heure(9, 2), heure(9, 2, 30)),
          Fabrique::travail(3, heure(9, 2, 30), heure(9, 4)), Fabrique::pause(PauseGenre::courte, 3, heure(9, 4))},
         heure(10),
         2,
         60 + 30},
        {"tranche de travail d'un cycle au-delà du dernier",
         Fabrique::pomodoro(60),
         {Fabrique::travail(4, heure(9), heure(9, 2)), Fabrique::travail(1, heure(9, 2))},
         heure(9, 3),
         1,
         0},
    };
    for (const Cas& c : cas) {
        SeanceEnCours seance = Fabrique::seance(c.mode, c.tranches);
        EXPECT_EQ(seance.cyclesTermines(c.a), c.termines) << c.quoi;
        EXPECT_EQ(seance.depassement(c.a), c.depassement) << c.quoi;
    }
}

// A cycle number from an altered file must not make the figures walk two thousand million cycles.
TEST(Comptabilite, NumeroDeCycleDemesure)
{
    const int enorme = 2000000000;
    SeanceEnCours seance =
        Fabrique::seance(Fabrique::pomodoro(1500), {Fabrique::travail(1, heure(9), heure(9, 25)),
                                                    Fabrique::pause(PauseGenre::courte, 1, heure(9, 25), heure(9, 30)),
                                                    Fabrique::travail(enorme, heure(9, 30))});
    // At 09:40 the huge cycle has 600 s of its 1500; at 10:00 it has 1800 and is finished, 300 s
    // over. The cycle numbers between it and cycle 1 have no work and stay unfinished.
    EXPECT_EQ(seance.cyclesTermines(heure(9, 40)), 1);
    EXPECT_EQ(seance.depassement(heure(9, 40)), 0);
    EXPECT_EQ(seance.cyclesTermines(heure(10)), 2);
    EXPECT_EQ(seance.depassement(heure(10)), 300);
    EXPECT_EQ(seance.instantane(heure(10)).cycle, enorme);

    // With a plan of 0 s (never valid, but a record can be built so), every examined cycle is finished, those
    // without work included, and a plan below zero makes each of them overrun.
    seance.mode = ModeDeSeance::libre(0);
    // 0 s worked meets a plan of 0 s, so the count equals the cycle number of the last slice.
    EXPECT_EQ(seance.cyclesTermines(heure(10)), enorme);
    ReglagesPomodoro negatif = ReglagesPomodoro::parDefaut();
    negatif.travail = -10;
    seance.mode = ModeDeSeance::pomodoro(negatif);
    // The new last slice limits the examined cycles to 1 through 5, gaps included. Mode and slices
    // are replaced in place, so the figures must follow the record's current fields.
    seance.tranches = {Fabrique::travail(1, heure(9), heure(9, 1)), Fabrique::travail(5, heure(9, 1), heure(9, 2))};
    // Cycles 1 and 5 worked 60 s each (70 s over), cycles 2 to 4 nothing (10 s over each).
    EXPECT_EQ(seance.depassement(heure(10)), 70 + 70 + 3 * 10);
    EXPECT_EQ(seance.cyclesTermines(heure(10)), 5);
}

TEST(Comptabilite, DureePrevueEtTravailPrevu)
{
    auto pomodoro = [](double travail, double courte, double longue, int avantLongue, std::optional<int> prevus) {
        return ModeDeSeance::pomodoro(ReglagesPomodoro{travail, courte, longue, avantLongue, prevus});
    };
    struct Cas
    {
        const char* quoi;
        ModeDeSeance mode;
        std::optional<double> dureePrevue;
        std::optional<double> travailPrevu;
    };
    // Pauses fall between cycles only. Eight cycles have seven, of which the fourth is long: 6 *
    // 300 + 900. Two thousand million cycles have 1999999999; a quarter of them, rounded down to
    // 499999999, are long. That row is written with doubles because the products would overflow an
    // int. Without a set end both figures are absent, not 0.
    const std::vector<Cas> cas{
        {"par défaut", ModeDeSeance::pomodoro(ReglagesPomodoro::parDefaut()), 6900, 6000},
        {"8 cycles", pomodoro(1500, 300, 900, 4, 8), 8 * 1500 + 6 * 300 + 900, 12000},
        {"un cycle", pomodoro(1500, 300, 900, 4, 1), 1500, 1500},
        {"une longue à chaque cycle", pomodoro(1500, 300, 900, 1, 3), 3 * 1500 + 2 * 900, 4500},
        {"sans fin", pomodoro(1500, 300, 900, 4, std::nullopt), std::nullopt, std::nullopt},
        {"libre 2700 s", ModeDeSeance::libre(2700), 2700, 2700},
        {"libre sans durée", ModeDeSeance::libre(std::nullopt), std::nullopt, std::nullopt},
        // Altered files: no division by zero (every pause short), no walk through the cycles.
        {"0 cycle avant la longue", pomodoro(1500, 300, 900, 0, 4), 6900, 6000},
        {"deux milliards de cycles", pomodoro(1500, 300, 900, 4, 2000000000),
         2e9 * 1500 + 499999999.0 * 900 + 1500000000.0 * 300, 3e12},
    };
    for (const Cas& c : cas) {
        const SeanceEnCours seance = Fabrique::seance(c.mode, {Fabrique::travail(1, heure(9))});
        EXPECT_EQ(seance.dureePrevue(), c.dureePrevue) << c.quoi;
        EXPECT_EQ(seance.travailPrevu(), c.travailPrevu) << c.quoi;
    }
}

// Near the epoch, instants carry fractions that sums round: the differences below would come out at -4.4e-16.
TEST(Comptabilite, JamaisNegatifAuxArrondisPres)
{
    // The next double above 0.2 leaves a distraction of the smallest possible length between two
    // absences. Time out of focus and time absent then almost cancel, and rounding in the sums can
    // push their difference below 0.
    const double juste = std::nextafter(0.2, 1.0);
    const SeanceEnCours decroche = Fabrique::seance(
        ModeDeSeance::libre(std::nullopt), {Fabrique::travail(1, s(0.1), s(1.9)), Fabrique::travail(1, s(1.9), s(3.2))},
        {Fabrique::absence(s(0.1), s(0.2)), Fabrique::absence(s(juste), s(3.2))},
        {Fabrique::decrochage(s(0.2), s(juste))});
    // The raw difference must be negative here, or the check that follows would pass without
    // putting the floor at 0 to the test.
    ASSERT_LT(decroche.tempsHorsConcentration(s(4)) - decroche.tempsAbsent(s(4)), 0) << "fixture sans arrondi";
    EXPECT_GE(decroche.tempsDecroche(s(4)), 0);

    // The same tiny gap, this time covered by no interval: work minus time out of focus is nearly
    // nothing.
    const double apres = std::nextafter(0.3, 1.0);
    const SeanceEnCours absent = Fabrique::seance(
        ModeDeSeance::libre(std::nullopt), {Fabrique::travail(1, s(0.1), s(3.5)), Fabrique::travail(1, s(3.5), s(4.0))},
        {Fabrique::absence(s(0.1), s(0.3)), Fabrique::absence(s(apres), s(4.0))});
    ASSERT_LT(absent.tempsDeTravail(s(5)) - absent.tempsHorsConcentration(s(5)), 0) << "fixture sans arrondi";
    EXPECT_GE(absent.tempsConcentre(s(5)), 0);
    // The snapshot carries the focused time too and must keep the same floor.
    EXPECT_GE(absent.instantane(s(5)).tempsConcentre, 0);
}
