#include "Zidedevovozez/Mascotte/VueGenie.hpp"

#include "support/MascotteEssai.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

using Fondation::Rectangle;
using Fondation::Taille;
using Zidedevovozez::V2;
using Zidedevovozez::versV2;
using Zidedevovozez::VueGenie;
using Etat = VueGenie::Etat;

namespace {

constexpr double pi = std::numbers::pi;

VueGenie genie(Rectangle fenetre, Rectangle lampe, bool sortie, std::optional<Rectangle> encoche = std::nullopt)
{
    VueGenie v;
    v.fenetre = fenetre;
    v.lampe = lampe;
    v.sortie = sortie;
    v.encoche = encoche;
    v.duree = sortie ? VueGenie::dureeSortie : VueGenie::dureeRentree;
    v.etats = v.calculerEtats();
    return v;
}

/// The film's stage: a 1512 x 982 screen with its notch, the target just right of it, and the touch zone (the
/// notch grown by 4 on every side).
const Rectangle encoche{664, 950, 185, 32};
const Rectangle lampe{849, 950, 46, 32};
const Rectangle zone{660, 946, 193, 40};

Etat etatSimple(V2 centre, Taille taille, double rondeur)
{
    Etat e;
    e.centre = centre;
    e.taille = taille;
    e.rondeur = rondeur;
    e.gelee = rondeur;
    e.opacite = 1;
    return e;
}

} // namespace

// -- The timeline ---------------------------------------------------------------------------------------------

TEST(VueGenie, CasTravaille)
{
    // Values to two decimals, the ones the design was worked out with.
    struct Valeurs
    {
        int echantillon; // -1: the last
        std::optional<V2> centre;
        std::optional<Taille> taille;
        std::optional<double> etirement, angle, opacite, rondeur, gelee;
    };
    struct Cas
    {
        bool sortie;
        std::size_t nombre;
        std::vector<Valeurs> valeurs;
    };
    const Cas cas[] = {
        {true,
         206,
         {
             {0, V2{708.78, 910.16}, Taille{30.40, 27.20}, 0.08, {}, 0, {}, {}},
             {24, V2{676.04, 719.91}, Taille{50.90, 41.70}, 0.55, -1.96, {}, {}, {}},
             {48, V2{505.66, 437.90}, {}, {}, {}, {}, {}, {}},
             {-1, V2{394.25, 295.79}, Taille{417.08, 300.77}, {}, {}, {}, 0, 0},
         }},
        {false,
         88,
         {
             {0, V2{393.60, 295.00}, Taille{414.59, 299.21}, {}, {}, {}, 0.01, {}},
             {24, V2{419.11, 326.21}, Taille{212.68, 185.35}, {}, {}, {}, 0.82, 0.61},
             {48, V2{658.79, 681.94}, Taille{88.21, 101.44}, {}, {}, {}, {}, {}},
             {-1, V2{710.32, 901.75}, Taille{4, 4}, {}, {}, 0, {}, {}},
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.sortie ? "sortie" : "rentrée");
        const VueGenie v = genie({185.6, 145, 416, 300}, {685.6, 895, 46, 32}, c.sortie);
        ASSERT_EQ(v.etats.size(), c.nombre);
        for (const Valeurs& attendu : c.valeurs) {
            SCOPED_TRACE("échantillon " + std::to_string(attendu.echantillon));
            const Etat& e = attendu.echantillon < 0 ? v.etats.back() : v.etats[attendu.echantillon];
            const double t = 0.005 + 1e-9; // two decimals
            if (attendu.centre) {
                EXPECT_NEAR(e.centre.x, attendu.centre->x, t);
                EXPECT_NEAR(e.centre.y, attendu.centre->y, t);
            }
            if (attendu.taille) {
                EXPECT_NEAR(e.taille.largeur, attendu.taille->largeur, t);
                EXPECT_NEAR(e.taille.hauteur, attendu.taille->hauteur, t);
            }
            const auto verifier = [&](const char* champ, std::optional<double> valeur, double obtenu) {
                if (valeur) {
                    EXPECT_NEAR(obtenu, *valeur, t) << champ;
                }
            };
            verifier("etirement", attendu.etirement, e.etirement);
            verifier("angle", attendu.angle, e.angle);
            verifier("opacite", attendu.opacite, e.opacite);
            verifier("rondeur", attendu.rondeur, e.rondeur);
            verifier("gelee", attendu.gelee, e.gelee);
        }
    }
}

TEST(VueGenie, NombreDEchantillons)
{
    struct Cas
    {
        double duree;
        std::size_t nombre;
    };
    constexpr double infini = std::numeric_limits<double>::infinity();
    const Cas cas[] = {
        {0.85, 206},
        {0.36, 88},
        {1.0 / 240, 3},
        {0.001, 2},
        // Not a duration: an empty timeline rather than a meaningless count.
        {0, 0},
        {-0.36, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {infini, 0},
        {-infini, 0},
        {1e300, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE("durée " + std::to_string(c.duree));
        VueGenie v;
        v.fenetre = {100, 100, 300, 200};
        v.lampe = lampe;
        v.duree = c.duree;
        EXPECT_EQ(v.calculerEtats().size(), c.nombre);
    }
}

TEST(VueGenie, InvariantsDesDeuxSens)
{
    struct Scene
    {
        const char* nom;
        Rectangle fenetre;
        Rectangle lampe;
        std::optional<Rectangle> encoche;
    };
    const Scene scenes[] = {
        {"panneau sous l'aile", {570, 440, 436, 500}, lampe, encoche},
        {"petite fenêtre à gauche", {20, 30, 120, 60}, lampe, encoche},
        {"fenêtre minuscule", {300, 300, 3, 2}, lampe, std::nullopt},
        {"grande fenêtre sous l'encoche", {200, 200, 760, 700}, lampe, encoche},
        {"fenêtre compagnon", {1300, 700, 200, 150}, {1400, 900, 40, 20}, std::nullopt},
    };
    for (const Scene& s : scenes) {
        for (const bool sortie : {false, true}) {
            SCOPED_TRACE(std::string(s.nom) + (sortie ? ", sortie" : ", rentrée"));
            const VueGenie v = genie(s.fenetre, s.lampe, sortie, s.encoche);
            ASSERT_EQ(v.etats.size(), sortie ? 206u : 88u);
            for (std::size_t i = 0; i < v.etats.size(); ++i) {
                const Etat& e = v.etats[i];
                SCOPED_TRACE("échantillon " + std::to_string(i));
                EXPECT_GE(e.taille.largeur, 4);
                EXPECT_GE(e.taille.hauteur, 4);
                EXPECT_GE(e.rondeur, 0);
                EXPECT_LE(e.rondeur, 1);
                EXPECT_GE(e.gelee, 0);
                EXPECT_LE(e.gelee, 1);
                EXPECT_GE(e.etirement, 0);
                EXPECT_LE(e.etirement, 0.55);
                EXPECT_GE(e.angle, -pi);
                EXPECT_LE(e.angle, pi);
                EXPECT_LE(std::abs(e.vague), 0.22);
                EXPECT_LE(std::abs(e.ride), 0.12);
                EXPECT_GE(e.opacite, 0);
                EXPECT_LE(e.opacite, 1);
                const double t = i / 240.0;
                if (!sortie && t <= 0.08) {
                    // A pour in waits as the window: the centre does not move before 0.08 s.
                    EXPECT_EQ(e.centre, versV2(s.fenetre.centre()));
                }
                if (sortie) {
                    // A pour out fades in over its first 0.06 s.
                    if (i == 0) {
                        EXPECT_EQ(e.opacite, 0);
                    }
                    if (t >= 0.06) {
                        EXPECT_EQ(e.opacite, 1);
                    }
                }
                if (s.encoche) {
                    // Over the notch's span (widened by 4) the drop stays 4 below it, unless the window reaches
                    // higher.
                    const Rectangle b = VueGenie::bornes(VueGenie::chemin(e));
                    const double plafond = std::max(s.encoche->minY() - 4, s.fenetre.maxY());
                    if (b.maxX() > s.encoche->minX() - 4 && b.minX() < s.encoche->maxX() + 4) {
                        EXPECT_LE(b.maxY(), plafond + 1e-9);
                    }
                }
            }
            if (!sortie) {
                EXPECT_NE(v.etats[20].centre, versV2(s.fenetre.centre())); // it leaves at the first sample after 0.08 s
                EXPECT_EQ(v.etats.back().opacite, 0);
            }
            // It ends close to where it goes: poured in, within the last 18 points, where it has faded out.
            const V2 depart = sortie ? versV2(s.lampe.centre()) : versV2(s.fenetre.centre());
            const V2 arrivee = sortie ? versV2(s.fenetre.centre()) : versV2(s.lampe.centre());
            EXPECT_LT((v.etats.back().centre - arrivee).longueur(),
                      sortie ? 0.02 * (arrivee - depart).longueur() + 0.5 : 18);
        }
    }
}

TEST(VueGenie, SeuilsAtteintsExactementGardentLaCible)
{
    // The pour out's jelly holds until t > 0.2 s (sample 48 is t = 0.2) and its roundness until t > 0.3 s
    // (sample 72): at the threshold the spring still rests on its start value.
    const VueGenie v = genie({570, 440, 436, 500}, lampe, true);
    EXPECT_EQ(v.etats[48].gelee, 1);
    EXPECT_LT(v.etats[49].gelee, 1);
    EXPECT_EQ(v.etats[72].rondeur, 1);
    EXPECT_LT(v.etats[73].rondeur, 1);
}

TEST(VueGenie, SansEncocheLeCentreSuitLaCourbe)
{
    // Without a notch the drop is never moved: the same timeline as with a notch far off, its centre always on
    // the Bézier curve from the start through the control point (40 right of the target, 170 below it) to the end.
    const Rectangle fenetre{570, 440, 436, 500};
    for (const bool sortie : {false, true}) {
        SCOPED_TRACE(sortie ? "sortie" : "rentrée");
        const VueGenie sans = genie(fenetre, lampe, sortie);
        const VueGenie loin = genie(fenetre, lampe, sortie, Rectangle{-5000, -5000, 10, 10});
        EXPECT_EQ(sans.etats, loin.etats);
        const V2 s = sortie ? versV2(lampe.centre()) : versV2(fenetre.centre());
        const V2 e = sortie ? versV2(fenetre.centre()) : versV2(lampe.centre());
        const V2 c{lampe.midX() + 40, lampe.minY() - 170};
        std::vector<V2> courbe;
        for (int k = 0; k <= 100000; ++k) {
            const double u = k / 100000.0;
            courbe.push_back(s * ((1 - u) * (1 - u)) + c * (2 * u * (1 - u)) + e * (u * u));
        }
        for (std::size_t i = 0; i < sans.etats.size(); ++i) {
            double plusPres = 1e9;
            for (const V2& p : courbe)
                plusPres = std::min(plusPres, (p - sans.etats[i].centre).longueur());
            EXPECT_LT(plusPres, 0.01) << "échantillon " << i;
        }
    }
    // Poured out, this window grows up to the notch: there the drop is kept below it.
    EXPECT_NE(genie(fenetre, lampe, true).etats, genie(fenetre, lampe, true, encoche).etats);
}

// -- The outline ----------------------------------------------------------------------------------------------

TEST(VueGenie, CheminEllipseEtSuperellipse)
{
    struct Cas
    {
        const char* nom;
        double rondeur;
        double angle;
        double etirement;
        double exposant;
        double demiX; // half-axes of the expected curve, along the screen's x and y
        double demiY;
        V2 premier; // the first point, from the centre
    };
    const Cas cas[] = {
        {"ellipse", 1, 0, 0, 2, 60, 25, {60, 0}},
        {"superellipse", 0, 0, 0, 10, 60, 25, {60, 0}},
        // Moving right, stretched by 1.5: longer along x, narrower along y.
        {"ellipse étirée vers la droite", 1, 0, 0.5, 2, 60 * 1.5, 25 / 1.5, {90, 0}},
        // Moving straight up: longer along y, narrower along x; the drop itself is not turned.
        {"ellipse étirée vers le haut", 1, pi / 2, 0.5, 2, 60 / 1.5, 25 * 1.5, {40, 0}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Etat e = etatSimple({300, 200}, {120, 50}, c.rondeur);
        e.angle = c.angle;
        e.etirement = c.etirement;
        const VueGenie::Contour contour = VueGenie::chemin(e);
        ASSERT_EQ(contour.size(), 120u);
        for (std::size_t i = 0; i < contour.size(); ++i) {
            const V2 d = contour[i] - e.centre;
            EXPECT_NEAR(std::pow(std::abs(d.x / c.demiX), c.exposant) + std::pow(std::abs(d.y / c.demiY), c.exposant),
                        1, 1e-9)
                << i;
        }
        // The first point lies on the drop's own +x axis.
        EXPECT_NEAR(contour[0].x, 300 + c.premier.x, 1e-9);
        EXPECT_NEAR(contour[0].y, 200 + c.premier.y, 1e-9);
    }

    // A rectangle does not wobble or ripple: both are scaled by the roundness.
    Etat carre = etatSimple({0, 0}, {100, 80}, 0);
    const VueGenie::Contour calme = VueGenie::chemin(carre);
    carre.vague = 0.22;
    carre.ride = 0.12;
    EXPECT_EQ(VueGenie::chemin(carre), calme);
    Etat rond = etatSimple({0, 0}, {100, 80}, 1);
    const VueGenie::Contour sansVague = VueGenie::chemin(rond);
    rond.vague = 0.2;
    const VueGenie::Contour vague = VueGenie::chemin(rond);
    EXPECT_NEAR(vague[0].x, 50 * 1.2, 1e-9);  // swollen along its own x
    EXPECT_NEAR(vague[30].y, 40 * 0.8, 1e-9); // and shrunk along its own y
    EXPECT_NE(vague, sansVague);
}

// -- Touching the notch -------------------------------------------------------------------------------------------

TEST(VueGenie, ToucheEncocheUnEchantillonSurQuatre)
{
    VueGenie v;
    for (int i = 0; i < 10; ++i)
        v.etats.push_back(etatSimple({0, 0}, {100, 100}, 1));
    const std::vector<double> attendu{0, 4 / 240.0, 8 / 240.0};
    EXPECT_EQ(v.toucheEncoche({40, -10, 20, 20}), attendu);
    v.etats.clear();
    EXPECT_TRUE(v.toucheEncoche({40, -10, 20, 20}).empty());
}

TEST(VueGenie, ToucheEncocheBordsEtRecouvrement)
{
    // A round drop of radius 50 centred at the origin; its first point is (50, 0).
    VueGenie v;
    v.etats.push_back(etatSimple({0, 0}, {100, 100}, 1));
    struct Cas
    {
        const char* nom;
        Rectangle rectangle;
        bool touche;
    };
    const Cas cas[] = {
        {"un point sur le bord gauche", {50, -1, 10, 2}, true},
        {"un point sur le bord bas", {49, 0, 2, 10}, true},
        {"un point sur le bord haut", {-1, -60, 2, 10}, false}, // (0, -50) on its maximum y edge
        {"loin", {200, 200, 10, 10}, false},
        // No point of the outline inside, but the rectangle lies within the drop.
        {"recouvert par la goutte", {-10, -10, 20, 20}, true},
        // Within the drop's bounds, yet outside the round drop itself.
        {"dans le coin des bornes", {44, 44, 4, 4}, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(!v.toucheEncoche(c.rectangle).empty(), c.touche);
    }
}

TEST(VueGenie, RapportDeToucheDuFilm)
{
    // The film's five windows, both directions, against the touch zone. Only the third window reaches the
    // notch: its top lies on the notch's lower edge (950), above the zone's (946), so the drop shaped as the
    // window touches it at the start of a pour in and until the end of a pour out; the others never do.
    const Rectangle fenetres[] = {
        {576, 300, 360, 430}, {900, 500, 360, 430}, {600, 520, 360, 430}, {200, 200, 760, 700}, {684, 506, 376, 430},
    };
    for (const bool sortie : {false, true}) {
        for (std::size_t n = 0; n < 5; ++n) {
            SCOPED_TRACE(std::string(sortie ? "retour" : "aller") + ", fenêtre " + std::to_string(n + 1));
            const std::vector<double> temps = genie(fenetres[n], lampe, sortie, encoche).toucheEncoche(zone);
            if (n != 2) {
                EXPECT_TRUE(temps.empty()) << temps.front();
                continue;
            }
            ASSERT_FALSE(temps.empty());
            EXPECT_TRUE(std::is_sorted(temps.begin(), temps.end()));
            if (sortie) {
                EXPECT_GT(temps.front(), 0.1); // it leaves the target as a small drop below the notch
                EXPECT_NEAR(temps.back(), 0.85, 1.0 / 60);
            } else {
                EXPECT_EQ(temps.front(), 0);
                EXPECT_LT(temps.back(), 0.1); // then it shrinks away from the notch
            }
        }
    }
}
