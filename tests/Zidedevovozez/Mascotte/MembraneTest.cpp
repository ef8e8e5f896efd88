#include "Zidedevovozez/Mascotte/Membrane.hpp"

#include "support/MascotteEssai.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>

using namespace MascotteEssai;

namespace {

constexpr std::size_t N = Membrane::nombrePoints;
constexpr double aireDisque = std::numbers::pi * 100 * 100;

bool fini(const Membrane::Anneau& q)
{
    for (const V2& p : q)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    return true;
}

double vitesseMoyenne(const Membrane& m)
{
    double s = 0;
    for (const V2& v : m.v)
        s += v.longueur();
    return s / N;
}

/// One frame of `dt` seconds: the goal outline once, then sub-steps of at most `h`.
void image(Membrane& m, double dt = 1.0 / 60, double h = 1.0 / 2400)
{
    m.preparer();
    for (double reste = dt; reste > 0; reste -= std::min(reste, h))
        m.pas(std::min(reste, h));
}

/// A body that has fallen from 260 units and settled for `secondes`.
Membrane posee(double secondes = 6)
{
    Membrane m(260);
    for (int k = 0; k < secondes * 60; ++k)
        image(m);
    return m;
}

} // namespace

// -- Goal outline ---------------------------------------------------------------------------------------------

TEST(Membrane, FormeAireSolSymetrieEtAplatissement)
{
    struct Cas
    {
        double a;
        double e;
    };
    const Cas cas[] = {{0, 1}, {0.5, 1}, {1, 1}, {0, 1.1}};
    double hauteurPrecedente = 1e9;
    double largeurPrecedente = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE("a = " + std::to_string(c.a) + ", e = " + std::to_string(c.e));
        const Membrane::Anneau q = Membrane::forme(c.a, c.e);
        EXPECT_NEAR(aire(q), aireDisque, 1e-6);
        EXPECT_EQ(plusBas(q), 0.0);
        for (std::size_t i = 0; i < N; ++i) {
            // Point i and point 28 - i are mirror images about x = 0.
            const V2 miroir = q[(28 + N - i) % N];
            EXPECT_NEAR(q[i].x, -miroir.x, 1e-9) << i;
            EXPECT_NEAR(q[i].y, miroir.y, 1e-9) << i;
        }
        if (c.e == 1) {
            // The more it sags, the lower and wider, for the same area.
            EXPECT_LT(hauteur(q), hauteurPrecedente);
            EXPECT_GT(largeur(q), largeurPrecedente);
            hauteurPrecedente = hauteur(q);
            largeurPrecedente = largeur(q);
        }
    }
    const Membrane::Anneau rond = Membrane::forme(0, 1);
    const Membrane::Anneau etire = Membrane::forme(0, 1.1);
    EXPECT_GT(hauteur(etire), hauteur(rond));
    EXPECT_LT(largeur(etire), largeur(rond));
    // Round on top, cut flat at the foot: the top point stands higher above the centre than the foot lies below it.
    EXPECT_LT(rond[42].y, -190);
    EXPECT_GT(std::abs(rond[42].y - rond[0].y), std::abs(rond[14].y - rond[0].y));
}

TEST(Membrane, PreparerSuitLaFormeEtAffaisseLeBasDuCorpsVisqueux)
{
    struct Cas
    {
        const char* nom;
        double affaissement;
        double viscosite;
    };
    // Without viscosity, or fully round or fully melted, the whole ring follows one outline.
    const Cas uniformes[] = {{"fluide", 0.5, 0}, {"rond visqueux", 0, 1}, {"fondu visqueux", 1, 1}};
    for (const Cas& c : uniformes) {
        SCOPED_TRACE(c.nom);
        Membrane m;
        m.affaissement = c.affaissement;
        m.viscosite = c.viscosite;
        m.preparer();
        EXPECT_EQ(m.but, Membrane::forme(c.affaissement, 1));
    }

    // Viscous and half melted: the bottom follows a more sagged outline than the top.
    Membrane m;
    m.affaissement = 0.5;
    m.viscosite = 1;
    m.preparer();
    const double d = 0.16; // viscosity x 0.16 x sin(pi / 2)
    EXPECT_NEAR(m.but[14].y, Membrane::forme(0.5 + d, 1)[14].y, 1e-9);
    EXPECT_NEAR(m.but[42].y, Membrane::forme(0.5 - d, 1)[42].y, 1e-9);
    // So the top stands higher than on the evenly half-melted outline.
    EXPECT_LT(m.but[42].y, Membrane::forme(0.5, 1)[42].y);

    EXPECT_NEAR(m.centreBut.x, moyenne(m.but).x, 1e-9);
    EXPECT_NEAR(m.centreBut.y, moyenne(m.but).y, 1e-9);
    for (std::size_t i = 0; i < N; ++i) {
        EXPECT_DOUBLE_EQ(m.repos1[i], (m.but[(i + 1) % N] - m.but[i]).longueur());
        EXPECT_DOUBLE_EQ(m.repos2[i], (m.but[(i + 2) % N] - m.but[i]).longueur());
    }
}

// -- Construction and measures --------------------------------------------------------------------------------

TEST(Membrane, InitPoseLeDisqueAuDessusDuSol)
{
    struct Cas
    {
        double hauteur;
        std::size_t i;
        V2 attendu;
    };
    const Cas cas[] = {
        {0, 0, {100, -100}},   {0, 14, {0, 0}},      {0, 28, {-100, -100}},   {0, 42, {0, -200}},
        {260, 0, {100, -360}}, {260, 14, {0, -260}}, {260, 28, {-100, -360}}, {260, 42, {0, -460}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE("hauteur " + std::to_string(c.hauteur) + ", point " + std::to_string(c.i));
        const Membrane m(c.hauteur);
        EXPECT_NEAR(m.p[c.i].x, c.attendu.x, 1e-9);
        EXPECT_NEAR(m.p[c.i].y, c.attendu.y, 1e-9);
        EXPECT_NEAR(m.haut(), -200 - c.hauteur, 1e-9);
        EXPECT_NEAR(m.largeur(), 200, 1e-9);
    }
    const Membrane m(0);
    EXPECT_EQ(m.v, Membrane::Anneau{});
    EXPECT_EQ(m.affaissement, 0);
    EXPECT_EQ(m.fermete, 1);
    EXPECT_EQ(m.viscosite, 0);
    EXPECT_EQ(m.etirement, 1);
    EXPECT_EQ(m.repos1, Membrane::Longueurs{});
    EXPECT_EQ(m.repos2, Membrane::Longueurs{});
    EXPECT_NEAR(aire(m.p), Membrane::aireRepos, 1e-6);
}

TEST(Membrane, LisseeEtaleUnPointSelonLeNoyauBinomial)
{
    // Three passes of 1-2-1 are the kernel (1, 6, 15, 20, 15, 6, 1) / 64; the filter is linear, so a point
    // pushed out by 64 spreads as that kernel on top of the smoothed ring.
    Membrane m;
    const Membrane::Anneau base = m.lissee();
    m.p[0].x += 64;
    const Membrane::Anneau avant = m.p;
    const Membrane::Anneau q = m.lissee();
    EXPECT_EQ(m.p, avant);
    const double noyau[] = {20, 15, 6, 1, 0};
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_NEAR(q[k].x - base[k].x, noyau[k], 1e-9) << k;
        EXPECT_NEAR(q[(N - k) % N].x - base[(N - k) % N].x, noyau[k], 1e-9) << k;
        EXPECT_NEAR(q[k].y, base[k].y, 1e-9) << k;
    }
    // The smoothing pulls a regular ring in slightly and keeps its centre.
    const Membrane disque;
    const Membrane::Anneau l = disque.lissee();
    EXPECT_LT(largeur(l), 200);
    EXPECT_GT(largeur(l), 195);
    EXPECT_NEAR(moyenne(l).y, -100, 1e-9);
}

// -- Impulses -------------------------------------------------------------------------------------------------

TEST(Membrane, ImpulsionsGardentLeMouvementCommunQuAttendu)
{
    const Membrane enMouvement = posee(1); // moving a little, off the exact rest shape
    const Membrane::Anneau vAvant = enMouvement.v;
    const V2 vmAvant = enMouvement.vitesseMoyenne();

    // Shear: horizontal only, summing to zero, the top one way and the bottom the other.
    Membrane e = enMouvement;
    e.ecraser(40 / 0.095, 1.0 / 60);
    double kicks = 0;
    for (std::size_t i = 0; i < N; ++i) {
        EXPECT_EQ(e.v[i].y, vAvant[i].y) << i;
        kicks += e.v[i].x - vAvant[i].x;
    }
    EXPECT_NEAR(kicks, 0, 1e-9);
    EXPECT_LT(e.v[42].x - vAvant[42].x, -1);
    EXPECT_GT(e.v[14].x - vAvant[14].x, 1);
    // On the disc, the rightmost and leftmost points lie at the mean height: no kick for them.
    Membrane disque;
    disque.ecraser(1000, 1);
    EXPECT_NEAR(disque.v[0].x, 0, 1e-9);
    EXPECT_NEAR(disque.v[28].x, 0, 1e-9);
    EXPECT_NEAR(disque.v[42].x, 1000 * -100 / 100.0 * 0.3, 1e-9);

    // Jump: the mean velocity moves by -v and the motion relative to it stays as it was.
    Membrane s = enMouvement;
    s.sauter(520);
    EXPECT_NEAR(s.vitesseMoyenne().y - vmAvant.y, -520, 1e-9);
    EXPECT_EQ(s.vitesseMoyenne().x, vmAvant.x);
    for (std::size_t i = 0; i < N; ++i) {
        EXPECT_NEAR((s.v[i] - s.vitesseMoyenne()).x, (vAvant[i] - vmAvant).x, 1e-9);
        EXPECT_NEAR((s.v[i] - s.vitesseMoyenne()).y, (vAvant[i] - vmAvant).y, 1e-9);
    }

    // Ripple: radial, the mean velocity unchanged, three lobes pushed out and three pulled in.
    Membrane o;
    o.onduler(120);
    EXPECT_NEAR(o.vitesseMoyenne().x, 0, 1e-9);
    EXPECT_NEAR(o.vitesseMoyenne().y, 0, 1e-9);
    std::vector<int> signes;
    for (std::size_t i = 0; i < N; ++i) {
        const V2 direction{Membrane::cosinus(i), Membrane::sinus(i)};
        const V2 k = o.v[i];
        EXPECT_NEAR(k.x * direction.y - k.y * direction.x, 0, 1e-9) << i;
        const double radial = scalaire(k, direction);
        EXPECT_LE(std::abs(radial), 120 + 1e-9);
        if (std::abs(radial) > 1e-9) signes.push_back(radial > 0 ? 1 : -1);
    }
    int changements = 0;
    for (std::size_t i = 0; i < signes.size(); ++i)
        changements += signes[i] != signes[(i + 1) % signes.size()];
    EXPECT_EQ(changements, 6);
    EXPECT_GT(scalaire(o.v[5], V2{Membrane::cosinus(5), Membrane::sinus(5)}), 100); // 3t close to pi / 2: out
}

TEST(Membrane, PointsConfondusNeDonnentPasDeNaN)
{
    struct Cas
    {
        const char* nom;
        void (*preparer)(Membrane&);
    };
    const Cas cas[] = {
        {"deux voisins confondus", [](Membrane& m) { m.p[3] = m.p[4]; }},
        {"deux seconds voisins confondus", [](Membrane& m) { m.p[10] = m.p[12]; }},
        {"anneau réduit à un point",
         [](Membrane& m) {
             m.p.fill(V2{0, -100});
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Membrane m;
        m.preparer();
        c.preparer(m);
        for (int k = 0; k < 40; ++k)
            m.pas(1.0 / 2400);
        EXPECT_TRUE(fini(m.p));
        EXPECT_TRUE(fini(m.v));
        EXPECT_TRUE(fini(m.forces));
    }
}

// -- Integration ----------------------------------------------------------------------------------------------

TEST(Membrane, TombeDe260EtSeRepose)
{
    Membrane m(260);
    double plusBasVu = -1e9;
    for (int k = 0; k < 6 * 60; ++k) {
        m.preparer();
        for (double reste = 1.0 / 60; reste > 0; reste -= std::min(reste, 1.0 / 2400)) {
            m.pas(std::min(reste, 1.0 / 2400));
            plusBasVu = std::max(plusBasVu, plusBas(m.p));
        }
        ASSERT_TRUE(fini(m.p) && fini(m.v)) << "image " << k;
    }
    // The fall hits the floor hard, but no point ever sinks more than 5 units below it.
    EXPECT_GT(plusBasVu, 0);
    EXPECT_LE(plusBasVu, 5);
    EXPECT_LT(vitesseMoyenne(m), 2);
    EXPECT_NEAR(aire(m.p), Membrane::aireRepos, 0.02 * Membrane::aireRepos);
    EXPECT_GE(m.largeur(), 205);
    EXPECT_LE(m.largeur(), 215);
    // At rest on the floor, centred where it fell.
    EXPECT_NEAR(plusBas(m.p), 0, 1);
    EXPECT_NEAR(m.centroide().x, 0, 1e-6);
}

TEST(Membrane, UnPointEnfonceGardeSaVitesseQueLeSolReprend)
{
    Membrane m;
    m.preparer();
    m.p[14].y = 4.9;
    m.v[14].y = 2000;
    m.pas(1.0 / 2400);
    EXPECT_EQ(m.p[14].y, 5);
    EXPECT_GT(m.v[14].y, 0); // still going down: the clamp keeps the velocity
    for (int k = 0; k < 40; ++k)
        m.pas(1.0 / 2400);
    EXPECT_LE(plusBas(m.p), 5);
    EXPECT_LT(m.v[14].y, 0); // the ground spring has turned it back
}
