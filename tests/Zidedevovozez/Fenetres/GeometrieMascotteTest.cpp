/*
 * Checks the drawing geometry computed from a mascot's state and a view size, and the gaze
 * direction computed from a pointer position. The geometry tests set the mascot's eye openings,
 * gaze or membrane points, call `calculer` afresh, and compare the body, shadow and eyes with
 * worked numbers, since each result reflects the state at the time of the call. View coordinates
 * grow downward, while the pointer test takes screen points that grow upward, so vertical signs
 * flip there. The 310 × 275 view has scale 1 and serves as the reference for the other sizes.
 */
#include "Zidedevovozez/Fenetres/GeometrieMascotte.hpp"

#include "Fondation/PlanificateurManuel.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace Zidedevovozez;
using Fondation::Point;
using Fondation::Rectangle;

namespace {

/// The bounds of the outline, from its cubic curves sampled finely (the curves themselves, not their control
/// points).
Rectangle bornesDuCorps(const GeometrieMascotte& g)
{
    // Starting from `depart` matters: the loop skips k = 0, so the outline's first point would
    // otherwise never be counted.
    double minX = g.depart.x, maxX = g.depart.x, minY = g.depart.y, maxY = g.depart.y;
    V2 debut = g.depart;
    for (const auto& c : g.corps) {
        for (int k = 1; k <= 32; ++k) {
            // At k = 32, u is 0 and the sample is exactly `c.fin`, so the joints between curves
            // are exact. An extremum between two samples can be missed slightly, making the box a
            // little too small but never too large beyond rounding.
            const double t = k / 32.0, u = 1 - t;
            const V2 p =
                u * u * u * debut + 3 * u * u * t * c.controle1 + 3 * u * t * t * c.controle2 + t * t * t * c.fin;
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        debut = c.fin;
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

struct GeometrieMascotteTest : testing::Test
{
    // Declared before the mascot because members are built in order: the scheduler must exist when
    // the mascot receives it, and it is destroyed after it.
    Fondation::PlanificateurManuel planificateur;
    Mascotte mascotte{planificateur};
};

} // namespace

TEST_F(GeometrieMascotteTest, AuReposDansUneVueDe310Sur275)
{
    const auto g = GeometrieMascotte::calculer(mascotte, 310, 275);
    EXPECT_DOUBLE_EQ(g.echelle, 1);
    EXPECT_DOUBLE_EQ(g.centreX, 155);
    EXPECT_DOUBLE_EQ(g.sol, 267);

    // The smoothing pulls the ring in a little: a body about 198 wide, centred, its top near 68.
    const Rectangle corps = bornesDuCorps(g);
    EXPECT_NEAR(corps.largeur, 198, 1.5);
    EXPECT_NEAR(corps.midX(), 155, 1e-6);
    EXPECT_NEAR(corps.minY(), 68, 1.5);
    EXPECT_NEAR(corps.maxY(), 267, 1.5);

    // A shadow 210 wide (1.05 body) and 6.67 high, centred on the floor line.
    EXPECT_NEAR(g.ombre.largeur, 210, 1e-9);
    EXPECT_NEAR(g.ombre.hauteur, 6.6667, 1e-4);
    EXPECT_NEAR(g.ombre.midX(), 155, 1e-9);
    EXPECT_NEAR(g.ombre.midY(), 267, 1e-9);

    // Eyes 24.27 × 46.12, their inner edges 12.14 apart, the pair centred at (155, 167).
    for (const auto* oeil : {&g.oeilGauche, &g.oeilDroit}) {
        EXPECT_NEAR(oeil->cadre.largeur, 24.2718, 1e-4);
        EXPECT_NEAR(oeil->cadre.hauteur, 46.1165, 1e-4);
        EXPECT_NEAR(oeil->cadre.midY(), 167, 1e-9);
        EXPECT_NEAR(oeil->rayon, 12.1359, 1e-4);
    }
    EXPECT_NEAR(g.oeilDroit.cadre.minX() - g.oeilGauche.cadre.maxX(), 12.1359, 1e-4);
    EXPECT_NEAR((g.oeilGauche.cadre.minX() + g.oeilDroit.cadre.maxX()) / 2, 155, 1e-9);
}

TEST_F(GeometrieMascotteTest, LaVueDeLAileDessineToutALEchelle)
{
    const auto grand = GeometrieMascotte::calculer(mascotte, 310, 275);
    const auto g = GeometrieMascotte::calculer(mascotte, 36, 26);
    // Height sets the scale here: 26/275 ≈ 0.0945 is smaller than 36/310 ≈ 0.116. The 8 points
    // under the floor shrink to 0.756, and the spare width is shared equally, leaving the body
    // centred at 18.
    const double s = 26.0 / 275;
    EXPECT_DOUBLE_EQ(g.echelle, s);
    EXPECT_NEAR(g.sol, 26 - 0.756, 1e-3);
    EXPECT_NEAR(g.oeilGauche.cadre.largeur, grand.oeilGauche.cadre.largeur * s, 1e-9);
    EXPECT_NEAR(g.ombre.largeur, grand.ombre.largeur * s, 1e-9);
    EXPECT_NEAR(bornesDuCorps(g).largeur, bornesDuCorps(grand).largeur * s, 1e-6);
    EXPECT_NEAR(bornesDuCorps(g).midX(), 18, 1e-6);
}

TEST_F(GeometrieMascotteTest, OuverturesDesYeux)
{
    struct Cas
    {
        double ouverture;
        double hauteur; // at scale 1
    };
    // About 24.27, so the minimum height is 7.28. An opening of 0.1 would give 4.61 and is raised
    // to that minimum.
    const double largeur = 200 * 25.0 / 206;
    const Cas cas[] = {
        {1, 200 * 47.5 / 206},
        {0.5, 200 * 47.5 / 206 * 0.5},
        {1.2, 200 * 47.5 / 206 * 1.2}, // popped wide: taller than open
        {0.1, 0.3 * largeur},          // never flatter than 0.3 of its width
        {0, 0.3 * largeur},            // shut: a bar, never nothing
        {-1, 0.3 * largeur},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ouverture);
        mascotte.ouvertureGauche = c.ouverture;
        // The right eye stays open in every case, which shows that each eye follows its own
        // opening.
        mascotte.ouvertureDroite = 1;
        const auto g = GeometrieMascotte::calculer(mascotte, 310, 275);
        EXPECT_NEAR(g.oeilGauche.cadre.hauteur, c.hauteur, 1e-9);
        EXPECT_NEAR(g.oeilGauche.cadre.midY(), 167, 1e-9);
        // The radius is half the shorter side: 12.14 for the tall eye at 1.2, but 3.64 for the
        // shut bar, so the ends stay round.
        EXPECT_NEAR(g.oeilGauche.rayon, std::min(largeur, c.hauteur) / 2, 1e-9);
        EXPECT_NEAR(g.oeilDroit.cadre.hauteur, 200 * 47.5 / 206, 1e-9);
    }
}

TEST_F(GeometrieMascotteTest, LeRegardDeplaceLesYeuxEtUnCorpsEcraseLesEcarte)
{
    struct Cas
    {
        V2 regard;
        V2 centre; // of the pair, at scale 1
    };
    // One unit of gaze moves the pair 28 sideways, 30 down or 22 up. Thus (0.5, -0.5) gives 155 +
    // 14 = 169 and 167 - 11 = 156.
    const Cas cas[] = {
        {{0, 0}, {155, 167}}, {{1, 0}, {183, 167}},  {{-1, 0}, {127, 167}},
        {{0, 1}, {155, 197}}, {{0, -1}, {155, 145}}, {{0.5, -0.5}, {169, 156}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.regard.x << ", " << c.regard.y);
        mascotte.regard = c.regard;
        const auto g = GeometrieMascotte::calculer(mascotte, 310, 275);
        EXPECT_NEAR((g.oeilGauche.cadre.minX() + g.oeilDroit.cadre.maxX()) / 2, c.centre.x, 1e-9);
        EXPECT_NEAR(g.oeilGauche.cadre.midY(), c.centre.y, 1e-9);
    }

    // A body flattened to 260 units spreads the eyes by as much: 1.3 times the gap.
    mascotte.regard = {0, 0};
    for (auto& p : mascotte.membrane.p)
        p.x *= 1.3;
    const auto g = GeometrieMascotte::calculer(mascotte, 310, 275);
    EXPECT_NEAR(g.oeilDroit.cadre.minX() - g.oeilGauche.cadre.maxX(), 200 * 12.5 / 206 * 1.3, 1e-9);
}

TEST_F(GeometrieMascotteTest, LOmbreResteAuSolEtRetrecitQuandLeCorpsSEnvole)
{
    struct Cas
    {
        double envol; // model units above the floor
        double facteur;
    };
    // Between the limits the factor is 1.05 - envol / 200: a height of 40 gives 0.85. It stops at
    // 0.65 from 80 upward, and a body pressed below the floor keeps 1.05.
    const Cas cas[] = {{0, 1.05}, {-3, 1.05}, {20, 0.95}, {40, 0.85}, {80, 0.65}, {150, 0.65}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.envol);
        // A new mascot for each case, since the shifts below would otherwise add up from one case
        // to the next.
        Mascotte m(planificateur);
        for (auto& p : m.membrane.p) {
            p.y -= c.envol;
            p.x += 10; // and moved right: the shadow follows the body's mean x
        }
        const auto g = GeometrieMascotte::calculer(m, 310, 275);
        EXPECT_NEAR(g.ombre.largeur, 200 * c.facteur, 1e-9);
        EXPECT_NEAR(g.ombre.midY(), 267, 1e-9);
        EXPECT_NEAR(g.ombre.midX(), 165, 1e-9);
    }
}

TEST(CurseurMascotte, DirectionDuPointeurDepuisLaMascotte)
{
    const Rectangle vue{100, 200, 40, 30}; // centre (120, 215), screen points, y up
    struct Cas
    {
        const char* nom;
        Point pointeur;
        V2 attendu;
    };
    // Offsets are divided by 140 and the vector's length is capped at 1. Downward offsets count
    // 1.8 times first: 70 below gives 126/140 = 0.9, while 100 below gives 180 and is capped. The
    // diagonal (84, 112) is exactly 140 long, hence (0.6, -0.8).
    const Cas cas[] = {
        {"au centre", {120, 215}, {0, 0}},
        {"tout près", {120.6, 215.8}, {0.6 / 140, -0.8 / 140}},
        {"70 à droite", {190, 215}, {0.5, 0}},
        {"200 à droite", {320, 215}, {1, 0}},
        {"70 à gauche", {50, 215}, {-0.5, 0}},
        {"70 dessous, compté 1,8 fois", {120, 145}, {0, 0.9}},
        {"100 dessous, au-delà de 140", {120, 115}, {0, 1}},
        {"70 dessus", {120, 285}, {0, -0.5}},
        {"en diagonale", {120 + 84, 215 + 112}, {0.6, -0.8}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const auto r = GeometrieMascotte::curseur(vue, c.pointeur);
        ASSERT_TRUE(r.has_value());
        EXPECT_NEAR(r->x, c.attendu.x, 1e-12);
        EXPECT_NEAR(r->y, c.attendu.y, 1e-12);
    }
    // Without a view there is no direction at all, which differs from the zero vector of a pointer
    // at the centre.
    EXPECT_EQ(GeometrieMascotte::curseur(std::nullopt, {120, 215}), std::nullopt);
}
