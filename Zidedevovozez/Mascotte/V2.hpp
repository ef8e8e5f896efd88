#pragma once

#include "Fondation/Geometrie.hpp"

#include <cmath>

namespace Zidedevovozez {

/// A two-dimensional vector of doubles: a position, a velocity, a force or an offset. The mascot's model units
/// have y growing downward; the genie's view coordinates have y growing upward: the type does not care.
struct V2
{
    double x = 0;
    double y = 0;

    constexpr V2 operator+(V2 b) const { return {x + b.x, y + b.y}; }
    constexpr V2 operator-(V2 b) const { return {x - b.x, y - b.y}; }
    constexpr V2 operator*(double k) const { return {x * k, y * k}; }
    constexpr V2 operator/(double k) const { return {x / k, y / k}; }
    constexpr V2& operator+=(V2 b)
    {
        x += b.x;
        y += b.y;
        return *this;
    }
    constexpr V2& operator-=(V2 b)
    {
        x -= b.x;
        y -= b.y;
        return *this;
    }

    /// √(x² + y²).
    double longueur() const { return std::sqrt(x * x + y * y); }

    friend constexpr bool operator==(V2, V2) = default;
};

constexpr V2 operator*(double k, V2 v)
{
    return v * k;
}

/// A screen point as a vector, and back.
constexpr V2 versV2(Fondation::Point p)
{
    return {p.x, p.y};
}
constexpr Fondation::Point versPoint(V2 v)
{
    return {v.x, v.y};
}

/// The dot product.
constexpr double scalaire(V2 a, V2 b)
{
    return a.x * b.x + a.y * b.y;
}

} // namespace Zidedevovozez
