#pragma once

#include "Zidedevovozez/Mascotte/V2.hpp"

namespace Zidedevovozez {

/// A rectangle given by its minimum corner (x, y), its width and its height, in coordinates whose y axis points
/// up (the screen's bottom-left origin, or a view's).
struct Rectangle
{
    double x = 0;
    double y = 0;
    double largeur = 0;
    double hauteur = 0;

    constexpr double minX() const { return x; }
    constexpr double maxX() const { return x + largeur; }
    constexpr double midX() const { return x + largeur / 2; }
    constexpr double minY() const { return y; }
    constexpr double maxY() const { return y + hauteur; }
    constexpr double midY() const { return y + hauteur / 2; }
    constexpr V2 centre() const { return V2{midX(), midY()}; }

    /// The point lies inside: a point on the minimum edges counts, one on the maximum edges does not.
    constexpr bool contient(V2 point) const
    {
        return point.x >= minX() && point.x < maxX() && point.y >= minY() && point.y < maxY();
    }
    /// The two closed rectangles have a point in common (touching edges count).
    constexpr bool rencontre(const Rectangle& autre) const
    {
        return minX() <= autre.maxX() && autre.minX() <= maxX() && minY() <= autre.maxY() && autre.minY() <= maxY();
    }

    friend constexpr bool operator==(const Rectangle&, const Rectangle&) = default;
};

} // namespace Zidedevovozez
