#pragma once

namespace Zidedevovozez {

/// A width and a height.
struct Taille
{
    double largeur = 0;
    double hauteur = 0;

    friend constexpr bool operator==(const Taille&, const Taille&) = default;
};

} // namespace Zidedevovozez
