#pragma once

#include "Fondation/Geometrie.hpp"
#include "Zidedevovozez/Mascotte/V2.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace Zidedevovozez {

/// The computation behind the genie pour: a window turned into a soft drop of jelly that flies along a curve
/// between its place and a small target beside the notch (a pour in), or back out (a pour out), changing shape,
/// stretching with its speed, wobbling after sharp turns and fading at the end.
///
/// The whole timeline is computed once before the animation starts, 240 samples per second; each frame then
/// only looks a state up and forms its outline. Nothing here touches a window: coordinates are the overlay
/// view's points, y pointing up; times are seconds from the start of the animation. The drawing code builds its
/// path from `chemin`.
struct VueGenie
{
    /// One sampled state of the drop.
    struct Etat
    {
        /// Centre of the drop.
        V2 centre;
        /// Width and height before stretching, each at least 4.
        Fondation::Taille taille;
        /// 0 keeps the window's rectangle (a superellipse of exponent 10), 1 is an ellipse.
        double rondeur = 0;
        /// Strength of the jelly colouring, 0 to 1: the window's picture shows below 0.999, the jelly above 0.001.
        double gelee = 0;
        /// Stretch along the direction of motion, 0 to 0.55: lengthened by 1 + etirement along it, narrowed by as
        /// much across it.
        double etirement = 0;
        /// Direction of motion, radians (atan2 of the velocity).
        double angle = 0;
        /// Wobble, −0.22 to 0.22: swells the drop along its own x and shrinks it along its own y (or the reverse).
        double vague = 0;
        /// Amplitude of a three-lobed ripple of the outline, −0.12 to 0.12.
        double ride = 0;
        /// Opacity of the whole drop, 0 to 1.
        double opacite = 0;

        friend bool operator==(const Etat&, const Etat&) = default;
    };

    /// Samples per second of the timeline; sample i stands for the time i / 240 s.
    static constexpr double echantillonsParSeconde = 240;
    /// Points of one outline.
    static constexpr std::size_t pointsDuContour = 120;
    using Contour = std::array<V2, pointsDuContour>;
    /// Lengths of the two pours, as the overlay sets them.
    static constexpr double dureeSortie = 0.85;
    static constexpr double dureeRentree = 0.36;

    /// The window's frame.
    Fondation::Rectangle fenetre;
    /// The target beside the notch (or the companion window's frame).
    Fondation::Rectangle lampe;
    /// True for a pour out of the notch (from `lampe` to `fenetre`), false for a pour into it.
    bool sortie = false;
    /// The notch itself, absent on a screen without one: the drop keeps 4 points below it.
    std::optional<Fondation::Rectangle> encoche;
    /// The animation's length, seconds.
    double duree = 0;
    /// The timeline, as the caller stored it from `calculerEtats()`.
    std::vector<Etat> etats;

    /// The timeline of the drop, in time order: int(duree / (1/240)) + 2 samples. Empty when `duree` is not a
    /// finite positive number, or so long that its samples cannot be counted in an int.
    std::vector<Etat> calculerEtats() const;

    /// The outline of one state: 120 points of a closed polygon, the first on the drop's own +x axis. A
    /// superellipse from exponent 10 (`rondeur` 0) to 2 (an ellipse), rippled and wobbled in proportion to
    /// `rondeur`, stretched along the direction of motion without changing its area.
    static Contour chemin(const Etat& etat);

    /// The times (index / 240) of the states of `etats`, every fourth one (0, 4, 8…), whose outline touches
    /// `rectangle`: one of its points lies inside it (minimum edges included, maximum edges not), or the
    /// rectangle's centre lies inside the outline while their bounds meet. In increasing order.
    std::vector<double> toucheEncoche(const Fondation::Rectangle& rectangle) const;

    /// The bounds of an outline.
    static Fondation::Rectangle bornes(const Contour& contour);
    /// The point lies inside the closed polygon (even-odd rule).
    static bool interieur(const Contour& contour, V2 point);
};

} // namespace Zidedevovozez
