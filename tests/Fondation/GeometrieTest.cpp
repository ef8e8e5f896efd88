/*
 * Checks how Rectangle, given as x, y, width and height, treats its edges in overlap, contact and
 * point tests.
 */
#include "Fondation/Geometrie.hpp"

#include <gtest/gtest.h>

using Fondation::Point;
using Fondation::Rectangle;

// Two rules meet here: an area in common (`intersecte`, what screens and windows need) and a point in common
// (`rencontre`, the closed rectangles of the pour's checks).
TEST(Geometrie, IntersecteEtRencontre)
{
    const Rectangle a{0, 0, 10, 10};
    struct Cas
    {
        const char* nom;
        Rectangle b;
        bool intersecte;
        bool rencontre;
    };
    // Edges decide most rows: the rectangle at x = 10 touches `a` without sharing any area. The
    // last one runs from y = -5 to -0.01, so it misses `a` by a hundredth.
    const Cas cas[] = {
        {"chevauchement", {5, 5, 10, 10}, true, true},      {"dedans", {2, 2, 3, 3}, true, true},
        {"bord droit commun", {10, 0, 5, 10}, false, true}, {"bord haut commun", {0, 10, 10, 5}, false, true},
        {"coin commun", {10, 10, 1, 1}, false, true},       {"sans largeur, posé dessus", {5, 0, 0, 10}, false, true},
        {"à l'écart", {10.01, 0, 5, 10}, false, false},     {"en dessous", {0, -5, 10, 4.99}, false, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Each pair is tried both ways round, as neither rule may depend on which rectangle is
        // asked.
        EXPECT_EQ(a.intersecte(c.b), c.intersecte);
        EXPECT_EQ(c.b.intersecte(a), c.intersecte);
        EXPECT_EQ(a.rencontre(c.b), c.rencontre);
        EXPECT_EQ(c.b.rencontre(a), c.rencontre);
    }
}

TEST(Geometrie, ContientSesBordsMinimauxSeulement)
{
    const Rectangle r{0, 0, 10, 10};
    EXPECT_TRUE(r.contient(Point{0, 0}));
    EXPECT_TRUE(r.contient(Point{9.99, 9.99}));
    // The maximum edges are excluded, so of two rectangles side by side only one contains a point
    // on their common edge.
    EXPECT_FALSE(r.contient(Point{10, 5}));
    EXPECT_FALSE(r.contient(Point{5, 10}));
    EXPECT_FALSE(r.contient(Point{-0.01, 5}));
}
