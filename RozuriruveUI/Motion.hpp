#pragma once

namespace RozuriruveUI {

/// How a value moves to a new target: a damped spring (it keeps the velocity it had when retargeted) or a timed
/// curve.
struct Animation
{
    enum class Genre
    {
        ressort,
        courbe
    };
    enum class Courbe
    {
        lineaire,
        easeOut,
        easeInOut
    };

    Genre genre = Genre::ressort;
    /// Spring: seconds for one undamped oscillation.
    double response = 0.3;
    /// Spring: 1 is critically damped, below 1 overshoots.
    double dampingFraction = 0.6;
    double blendDuration = 0;
    /// Curve: its length in seconds (0: the value jumps to the target).
    double duree = 0;
    Courbe courbe = Courbe::easeOut;

    static constexpr Animation ressort(double response, double dampingFraction, double blendDuration = 0)
    {
        return {Genre::ressort, response, dampingFraction, blendDuration, 0, Courbe::easeOut};
    }
    static constexpr Animation enCourbe(double duree, Courbe courbe) { return {Genre::courbe, 0, 0, 0, duree, courbe}; }

    friend bool operator==(const Animation&, const Animation&) = default;
};

/// The interface's shared springs.
namespace Motion {

inline constexpr Animation snappy = Animation::ressort(0.3, 0.6);
inline constexpr Animation bouncy = Animation::ressort(0.45, 0.55);
inline constexpr Animation flow = Animation::ressort(0.7, 0.75);
/// Other names for the same springs.
inline constexpr Animation quick = snappy;
inline constexpr Animation gentle = flow;

/// `animation` unchanged, or, when motion is to be reduced, an ease-out of 0.15 s whatever it was.
constexpr Animation adapt(const Animation& animation, bool reduce)
{
    return reduce ? Animation::enCourbe(0.15, Animation::Courbe::easeOut) : animation;
}

} // namespace Motion

/// Where a moving value stands, `t` seconds after it set off from `depart` with velocity `vitesse` towards
/// `cible` along `animation`: the value, its velocity, and whether it has come to rest (then exactly `cible`).
struct Etape
{
    double valeur;
    double vitesse;
    bool auRepos;
};
Etape etape(const Animation& animation, double depart, double vitesse, double cible, double t);

/// The progress (0 to 1) of a timed curve at `fraction` (0 to 1) of its length.
double progression(Animation::Courbe courbe, double fraction);

} // namespace RozuriruveUI
