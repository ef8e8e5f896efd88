#pragma once

#include "Zidedevovozez/Mascotte/V2.hpp"

#include <array>
#include <cstddef>

namespace Zidedevovozez {

/// The mascot's soft body: a closed ring of 56 unit masses pulled toward a goal outline, held together by edge
/// springs, inflated by an area pressure, pulled down by gravity and stopped by a floor.
///
/// Model units: at rest the body is a disc of radius 100 whose lowest point touches the floor. x points right and
/// y points DOWN: the floor is y = 0, gravity is +y, "up" is negative y. Point i sits at the angle
/// tᵢ = (i / 56) · 2π: i = 0 is the rightmost point, 14 the lowest, 28 the leftmost, 42 the top. Every index is
/// taken modulo 56. Time is in seconds, velocities in units per second.
///
/// Calling order: `preparer()` before the first `pas` of a new membrane (until then the rest lengths are 0), then
/// once per frame after the material fields were written, followed by the frame's sub-steps. Impulses may come
/// at any time between steps. The ring is updated in place: `pas` and the impulses allocate nothing.
///
/// Main thread only; one instance is shared by the mascot that steps it and the callers that kick it.
class Membrane
{
public:
    static constexpr std::size_t nombrePoints = 56;
    /// The 1/56 of every mean over the ring, applied to the sum.
    static constexpr double unSur56 = 0.017857142857142856;
    /// The area of the regular 56-gon of circumradius 100: ½ · 56 · 100² · sin(2π/56).
    static constexpr double aireRepos = 31350.0533089262;

    using Anneau = std::array<V2, nombrePoints>;
    using Longueurs = std::array<double, nombrePoints>;

    /// Positions of the ring points.
    Anneau p{};
    /// Velocities.
    Anneau v{};
    /// Sag of the goal outline, 0 (round) to 1 (melted).
    double affaissement = 0;
    /// Scales the pull toward the goal outline.
    double fermete = 1;
    /// 0 to 1: more damping, and a goal outline that sags more at the bottom than at the top.
    double viscosite = 0;
    /// Vertical stretch of the goal outline.
    double etirement = 1;
    /// Force accumulators, scratch of `pas`.
    Anneau forces{};
    /// The goal outline (standing on y = 0), used as offsets from `centreBut`.
    Anneau but{};
    /// Rest length from point i to point i + 1, and to point i + 2.
    Longueurs repos1{};
    Longueurs repos2{};
    /// Mean of the goal points.
    V2 centreBut{};

    /// The ring at rest on a circle of radius 100 centred at (0, −100 − hauteur): 0 stands on the floor, more
    /// floats that many units above it. Material at its defaults, goal and rest lengths at zero.
    explicit Membrane(double hauteur = 0);

    /// The goal outline for a sag `a` and a stretch `e`: area π · 100², lowest point on y = 0, symmetric about
    /// x = 0; the upper half stretched upward, the lower half compressed and cut flat at a foot with rounded
    /// corners. A larger stretch makes it taller and narrower, a larger sag flatter and wider.
    static Anneau forme(double a, double e);

    /// Recomputes `but`, `centreBut`, `repos1` and `repos2` from `affaissement`, `etirement` and `viscosite`:
    /// a viscous, half-melted body gets a bottom that sags more than its top.
    void preparer();

    /// One explicit integration sub-step of `h` seconds. No point ends more than 5 units below the floor.
    void pas(double h);

    /// Jump: every point's vertical velocity decreases by `vitesse` (upward); the relative motion is unchanged.
    void sauter(double vitesse);
    /// Ripple: a radial kick of three lobes, `amplitude` · sin(3tᵢ) along each point's rest direction.
    void onduler(double amplitude);
    /// Sideways shear: each point's horizontal velocity grows by a · b · (its y − the mean y) / 100 · 0.3. The
    /// kicks sum to zero and leave every vertical velocity unchanged.
    void ecraser(double a, double b);

    /// The smallest y of the ring (its top).
    double haut() const;
    /// Largest x minus smallest x.
    double largeur() const;
    /// A copy of the ring smoothed by three passes of a 1-2-1 filter around it; the ring is not changed.
    Anneau lissee() const;

    /// The speed of the fastest point.
    double vitesseMaximale() const;

    /// The mean of the points, and of the velocities.
    V2 centroide() const { return moyenne(p); }
    V2 vitesseMoyenne() const { return moyenne(v); }

    /// The angle of point i, and its cosine and sine, computed once.
    static double angle(std::size_t i);
    static double cosinus(std::size_t i);
    static double sinus(std::size_t i);

private:
    static V2 moyenne(const Anneau& points);
};

} // namespace Zidedevovozez
