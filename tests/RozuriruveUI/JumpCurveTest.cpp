/*
 * Pins the jump curve to worked numbers: for a kind and a time, jumpPose gives a lift, a stretch
 * and an eye shift, which attendre compares one by one. Chosen instants come first, then the
 * durations and the final rest, then continuity across the seams, and last the bounce tables. A
 * change to a bounce's height, rise or squash can therefore break expectations in several tests at
 * once.
 */
#include "RozuriruveUI/JumpCurve.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace RozuriruveUI;

namespace {

// The default tolerance suits poses written to four decimals.
void attendre(const JumpPose& obtenue, const JumpPose& voulue, double tolerance = 1e-4)
{
    EXPECT_NEAR(obtenue.lift, voulue.lift, tolerance);
    EXPECT_NEAR(obtenue.stretch, voulue.stretch, tolerance);
    EXPECT_NEAR(obtenue.eyeShift, voulue.eyeShift, tolerance);
}

TEST(JumpCurveTest, LesPosesDonneesDuSautEtDeLaChute)
{
    struct Cas
    {
        const char* nom;
        JumpKind genre;
        double t;
        JumpPose pose;
    };
    // Lift is negative in the air, and at both peaks the eye shift is 0.12 of it: 0.12 × -0.2 =
    // -0.024. Halfway through the crouch the stretch has lost 0.135 of its 0.18, three quarters,
    // while the eye shift is at half of 0.03, so the two follow different easings.
    const Cas cas[] = {
        {"départ", JumpKind::hop, 0, {0, 1, 0}},
        {"mi-accroupie", JumpKind::hop, 0.05, {0, 0.8650, 0.0150}},
        {"fin de l'accroupie", JumpKind::hop, 0.1, {0, 0.82, 0.03}},
        {"sommet du premier bond", JumpKind::hop, 0.34, {-0.2, 1, -0.024}},
        {"contact", JumpKind::hop, 0.544, {0, 1.07, -0.016}},
        {"écrasement le plus fort", JumpKind::hop, 0.604, {0, 0.76, 0.04}},
        {"sommet de la chute", JumpKind::drop, 0.4, {-0.34, 1, -0.0408}},
        {"dans le premier impact", JumpKind::drop, 0.7, {0, 0.78975, 0.0442}},
        {"avant le départ", JumpKind::drop, -3, {0, 1, 0}},
        {"juste avant le départ", JumpKind::hop, -1e-9, {0, 1, 0}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        attendre(jumpPose(c.genre, c.t), c.pose);
    }
}

TEST(JumpCurveTest, LesDureesEtLeReposFinal)
{
    EXPECT_NEAR(jumpDuration(JumpKind::hop), 1.386, 1e-12);
    EXPECT_NEAR(jumpDuration(JumpKind::drop), 1.9455, 1e-12);
    // The crouch ends at 0.1, so 0.5 of this duration comes after it.
    EXPECT_NEAR(jumpDuration(std::span<const Bounce>{}), 0.6, 1e-12);

    const JumpPose finSaut = jumpPose(JumpKind::hop, jumpDuration(JumpKind::hop));
    EXPECT_NEAR(finSaut.stretch, 1.00022, 1e-5);
    EXPECT_NEAR(finSaut.eyeShift, 0.00007, 1e-5);
    for (JumpKind genre : {JumpKind::hop, JumpKind::drop}) {
        const double fin = jumpDuration(genre);
        // The wobble leaves about 0.0002 of stretch here, hence the wider 3e-4 below; later times
        // must equal this pose exactly, not {0, 1, 0}.
        const JumpPose repos = jumpPose(genre, fin);
        attendre(repos, {0, 1, 0}, 3e-4);
        // Past its end the pose never moves again.
        for (double t : {fin + 0.01, fin + 1, fin + 1000})
            EXPECT_EQ(jumpPose(genre, t), repos);
    }
}

TEST(JumpCurveTest, LesMorceauxSeRaccordentSansSaut)
{
    // Sampled finely, the pose never jumps from one instant to the next, at any seam of the curve.
    for (JumpKind genre : {JumpKind::hop, JumpKind::drop}) {
        // A change of 1e-3 within 1e-6 would need a slope of 1000, so fast motion passes and a
        // step fails.
        const double dt = 1e-6;
        double pire = 0;
        for (double t = -0.01; t < jumpDuration(genre) + 0.01; t += 1e-3) {
            const JumpPose a = jumpPose(genre, t), b = jumpPose(genre, t + dt);
            pire = std::max(
                {pire, std::abs(a.lift - b.lift), std::abs(a.stretch - b.stretch), std::abs(a.eyeShift - b.eyeShift)});
        }
        EXPECT_LT(pire, 1e-3);
    }
    // Without bounces, the wobble starts from the end of the crouch.
    const JumpPose sansBond = jumpPose(std::span<const Bounce>{}, 0.1);
    attendre(sansBond, {0, 0.82, 0.03});
}

TEST(JumpCurveTest, LesTablesDeBonds)
{
    // Asserted rather than expected, because the lines below index up to these sizes.
    ASSERT_EQ(bounces(JumpKind::hop).size(), 2u);
    ASSERT_EQ(bounces(JumpKind::drop).size(), 3u);
    EXPECT_EQ(bounces(JumpKind::drop)[2].height, 0.06);
    EXPECT_EQ(bounces(JumpKind::drop)[2].rise, 0.13);
    EXPECT_EQ(bounces(JumpKind::hop)[1].squash, 0.9);
}

} // namespace
