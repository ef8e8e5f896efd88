#pragma once

#include <span>

/// How the mascot bubble jumps: a short crouch, bounces of falling height (two for a hop, three for a drop), each
/// a rise, a fall and an impact, then a damped wobble. Pure functions of the time since the jump began; nothing
/// here allocates.
namespace RozuriruveUI {

enum class JumpKind
{
    hop,
    drop
};

/// One bounce: its highest lift (a fraction of the size, upwards), the time to rise to it (the fall takes 0.85 of
/// it) and the vertical scale of the body at the end of its landing.
struct Bounce
{
    double height;
    double rise;
    double squash;
};

/// The body at one instant: its lift (a fraction of the size, negative upwards), its vertical scale, and how far
/// the eyes lag below their place (a fraction of the size).
struct JumpPose
{
    double lift = 0;
    double stretch = 1;
    double eyeShift = 0;

    friend bool operator==(const JumpPose&, const JumpPose&) = default;
};

/// The bounces of a kind, in order.
std::span<const Bounce> bounces(JumpKind kind);

/// The pose `t` seconds after the jump began (any `t`: before the start it is the rest pose, after the end it
/// stays where the wobble ended).
JumpPose jumpPose(JumpKind kind, double t);
/// The same for any list of bounces (none: the wobble follows the crouch).
JumpPose jumpPose(std::span<const Bounce> bounces, double t);

/// How long a jump of that kind lasts: the crouch, each bounce's rise, fall and impact, and the wobble.
double jumpDuration(JumpKind kind);
double jumpDuration(std::span<const Bounce> bounces);

} // namespace RozuriruveUI
