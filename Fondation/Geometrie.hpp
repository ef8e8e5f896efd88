#pragma once

#include <algorithm>

namespace Fondation {

/// Plane geometry in screen points, in the application's screen convention: origin at the bottom-left corner of
/// the primary screen, y growing upwards. Only `Plateforme::EspaceEcran` converts to and from the toolkit's
/// top-left, y-down coordinates.

struct Point
{
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Taille
{
    double largeur = 0;
    double hauteur = 0;
    friend bool operator==(const Taille&, const Taille&) = default;
};

/// A rectangle given by its bottom-left corner and its size (never negative when built by this code).
struct Rectangle
{
    double x = 0;
    double y = 0;
    double largeur = 0;
    double hauteur = 0;

    double minX() const { return x; }
    double midX() const { return x + largeur / 2; }
    double maxX() const { return x + largeur; }
    double minY() const { return y; }
    double midY() const { return y + hauteur / 2; }
    double maxY() const { return y + hauteur; }
    Point origine() const { return {x, y}; }
    Point centre() const { return {midX(), midY()}; }
    Taille taille() const { return {largeur, hauteur}; }
    bool estVide() const { return !(largeur > 0) || !(hauteur > 0); }

    /// Both rectangles share an area (touching edges do not count).
    bool intersecte(const Rectangle& autre) const
    {
        return !estVide() && !autre.estVide() && minX() < autre.maxX() && autre.minX() < maxX() &&
               minY() < autre.maxY() && autre.minY() < maxY();
    }
    /// The common area; an empty rectangle when they do not meet.
    Rectangle intersection(const Rectangle& autre) const
    {
        const double gauche = std::max(minX(), autre.minX());
        const double bas = std::max(minY(), autre.minY());
        const double droite = std::min(maxX(), autre.maxX());
        const double haut = std::min(maxY(), autre.maxY());
        if (droite <= gauche || haut <= bas) return {};
        return {gauche, bas, droite - gauche, haut - bas};
    }
    /// The point lies inside: a point on the minimum edges counts, one on the maximum edges does not.
    bool contient(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    /// The two closed rectangles have a point in common: unlike `intersecte`, touching edges (and a rectangle
    /// of no width or height lying on the other) count.
    bool rencontre(const Rectangle& autre) const
    {
        return minX() <= autre.maxX() && autre.minX() <= maxX() && minY() <= autre.maxY() && autre.minY() <= maxY();
    }

    friend bool operator==(const Rectangle&, const Rectangle&) = default;
};

} // namespace Fondation
