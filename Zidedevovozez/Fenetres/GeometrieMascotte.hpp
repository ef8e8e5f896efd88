#pragma once

#include "Fondation/Geometrie.hpp"
#include "Zidedevovozez/Mascotte/Mascotte.hpp"
#include "Zidedevovozez/Mascotte/Membrane.hpp"
#include "Zidedevovozez/Mascotte/V2.hpp"

#include <array>
#include <optional>

namespace Zidedevovozez {

/// Where the mascot's drawing goes in a view of a given size: every figure the painter needs, in the view's
/// points (origin top-left, y down, like the model's units), computed without any window.
///
/// A model point (x, y) lands on (cx + s·x, sol + s·y): the scale s = min(W / 310, H / 275) makes a 310 × 275
/// view draw the 200-unit body 200 points wide, the body is centred horizontally and stands on a floor line
/// 8·s points above the bottom edge.
struct GeometrieMascotte
{
    /// One cubic segment of the body's outline, from the end of the previous one.
    struct Courbe
    {
        V2 controle1;
        V2 controle2;
        V2 fin;
    };
    /// An eye: a pill (rounded rectangle whose corner radius is half its smaller side).
    struct Oeil
    {
        Fondation::Rectangle cadre;
        double rayon = 0;
    };

    double echelle = 0;
    double centreX = 0;
    double sol = 0;
    /// The shadow's ellipse, inscribed in this rectangle (centred on the floor line).
    Fondation::Rectangle ombre;
    /// The body: from `depart`, 56 cubic curves through the 56 smoothed points, closed.
    V2 depart;
    std::array<Courbe, Membrane::nombrePoints> corps{};
    Oeil oeilGauche;
    Oeil oeilDroit;

    /// The view point of a model point.
    V2 versVue(V2 modele) const { return {centreX + echelle * modele.x, sol + echelle * modele.y}; }

    /// The drawing of `mascotte` as it stands, in a view of `largeur` × `hauteur` points.
    ///
    /// The shadow narrows as the body leaves the floor (down to 0.65 of its width once its lowest point is 80
    /// units up). The outline is the uniform closed Catmull-Rom spline through the membrane's smoothed points.
    /// The eyes' pair is centred on `yeux` moved by the gaze (up to 28 units sideways, 30 down, 22 up), each eye
    /// 25/206 of 200·s wide and 47.5/206 of it high at an opening of 1 (taller above 1, never flatter than 0.3
    /// of its width), the pair spread apart when the body is flattened wider than 200 units.
    static GeometrieMascotte calculer(const Mascotte& mascotte, double largeur, double hauteur);

    /// Points per model unit in a view of `largeur` × `hauteur` points: min(W / 310, H / 275).
    static double echelleDe(double largeur, double hauteur);

    /// The rectangle the drawing covers: the shadow, the body's outline with its control points, the eyes.
    Fondation::Rectangle bornes() const;

    /// Every figure of the two drawings lies within `tolerance` points of the other's: drawn, they would look
    /// the same.
    static bool semblables(const GeometrieMascotte& a, const GeometrieMascotte& b, double tolerance);
    /// The body and its shadow of the two drawings lie within `tolerance` points of each other (the eyes aside).
    static bool memeCorps(const GeometrieMascotte& a, const GeometrieMascotte& b, double tolerance);
    /// The body's outlines (its curves' ends and control points) lie within `tolerance` points of each other.
    static bool memeContour(const GeometrieMascotte& a, const GeometrieMascotte& b, double tolerance);
    /// What must be drawn again to go from `avant` to `apres`: nothing when they look the same (`semblables`);
    /// the eyes of both when only the eyes moved (a blink, the gaze), the body and its shadow holding still
    /// within `tolerance`; else the bounds of both.
    static std::optional<Fondation::Rectangle> zoneChangee(const GeometrieMascotte& avant,
                                                           const GeometrieMascotte& apres, double tolerance);

    /// Where the pointer is as seen from the mascot, for `Mascotte::curseur` (model convention, y down): the
    /// direction from the centre of `cadre` (the view on screen, screen points, y up) to `pointeur`, of length
    /// the distance / 140 up to 1; a pointer below the mascot counts 1.8 times its height. None without a frame
    /// (the mascot then looks straight ahead).
    static std::optional<V2> curseur(const std::optional<Fondation::Rectangle>& cadre, Fondation::Point pointeur);
};

} // namespace Zidedevovozez
