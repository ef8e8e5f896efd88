/*
 * Computes the pose by walking through the jump's phases in order. After the crouch, jumpPose
 * subtracts the length of each finished phase until the remaining time falls inside one; what is
 * left after the last bounce drives the wobble. jumpDuration adds up the same phase lengths, so a
 * phase changed in one must change in the other.
 */
#include "RozuriruveUI/JumpCurve.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace RozuriruveUI {

namespace {

constexpr std::array<Bounce, 2> bondsHop{{{0.2, 0.24, 0.76}, {0.05, 0.12, 0.9}}};
constexpr std::array<Bounce, 3> bondsDrop{{{0.34, 0.3, 0.68}, {0.15, 0.2, 0.8}, {0.06, 0.13, 0.9}}};

// Crouch, impact and wobble times are in seconds, while rapportChute is a fraction of the rise
// time.
constexpr double accroupi = 0.1;
constexpr double etirementAccroupi = 0.82;
constexpr double regardAccroupi = 0.03;
constexpr double rapportChute = 0.85;
constexpr double impact = 0.06;
constexpr double reglage = 0.5;

double borne(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

} // namespace

std::span<const Bounce> bounces(JumpKind kind)
{
    if (kind == JumpKind::hop) return bondsHop;
    return bondsDrop;
}

JumpPose jumpPose(JumpKind kind, double t)
{
    return jumpPose(bounces(kind), t);
}

JumpPose jumpPose(std::span<const Bounce> liste, double t)
{
    if (t < accroupi) {
        // Before the start (negative t) this is the rest pose: the clamps hold every term at 0.
        const double p = t / accroupi;
        // Eases out: halfway through the crouch q is already 0.75, which gives a stretch of 0.865.
        const double q = p * (2 - p);
        return {0, 1 - (1 - etirementAccroupi) * borne(q), regardAccroupi * borne(p)};
    }
    double tau = t - accroupi;
    double depart = etirementAccroupi, regard = regardAccroupi;
    double amplitude = etirementAccroupi - 1, amplitudeRegard = regardAccroupi;
    for (const Bounce& b : liste) {
        const double h = b.height, r = b.rise;
        if (tau < r) {
            const double u = tau / r;
            const double pic = 1 + 0.5 * h;
            // The stretch peaks a quarter of the way up and is back to 1 at the top, where the
            // fall takes over.
            const double etirement =
                u < 0.25 ? depart + (pic - depart) * borne(4 * u) : pic + (1 - pic) * borne((u - 0.25) / 0.75);
            const double sommetRegard = 0.18 * h;
            const double decalage = u < 0.4 ? regard + (sommetRegard - regard) * borne(u / 0.4)
                                            : sommetRegard + (-0.12 * h - sommetRegard) * borne((u - 0.4) / 0.6);
            // A slowing parabola: half the rise time already gives 75 % of the height, so -0.15
            // for a height of 0.2.
            return {-(h * (1 - (1 - u) * (1 - u))), etirement, decalage};
        }
        tau -= r;
        const double chute = rapportChute * r;
        if (tau < chute) {
            const double v = tau / chute;
            // The fall ends at a stretch of 1 + 0.35 h and an eye shift of -0.08 h, exactly where
            // the impact starts; change them together or the pose jumps.
            return {-(h * (1 - v * v)), 1 + 0.35 * h * borne(v * v), -0.12 * h + 0.04 * h * borne(v)};
        }
        tau -= chute;
        if (tau < impact) {
            const double w = tau / impact;
            const double g = 1 + 0.35 * h;
            return {0, g + (b.squash - g) * borne(w), -0.08 * h + 0.28 * h * borne(w)};
        }
        tau -= impact;
        // The landing's last values start the next rise, or set the wobble's amplitude if this was
        // the last bounce.
        depart = b.squash;
        regard = 0.2 * h;
        amplitude = b.squash - 1;
        amplitudeRegard = 0.2 * h;
    }
    // Sums of the phases round differently from the duration: at the jump's end the wobble is over, exactly.
    const double sigma = tau >= reglage - 1e-9 ? reglage : tau;
    const double etirement = 1 + amplitude * std::exp(-sigma / 0.12) * std::cos(2 * std::numbers::pi * sigma / 0.22);
    const double decalage = amplitudeRegard * std::exp(-sigma / 0.1) * std::cos(2 * std::numbers::pi * 4 * sigma);
    return {0, etirement, decalage};
}

double jumpDuration(JumpKind kind)
{
    return jumpDuration(bounces(kind));
}

double jumpDuration(std::span<const Bounce> liste)
{
    // A hop lasts 0.1 + 0.504 + 0.282 + 0.5 = 1.386 s.
    double duree = accroupi;
    for (const Bounce& b : liste)
        duree += (1 + rapportChute) * b.rise + impact;
    return duree + reglage;
}

} // namespace RozuriruveUI
