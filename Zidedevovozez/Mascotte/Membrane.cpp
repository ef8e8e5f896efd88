#include "Zidedevovozez/Mascotte/Membrane.hpp"

#include "Zidedevovozez/Mascotte/Lissage.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Zidedevovozez {

namespace {

constexpr std::size_t N = Membrane::nombrePoints;
constexpr double pi = std::numbers::pi;

// Goal pull, spring and ground constants of one sub-step.
constexpr double raideurBut = 900;
constexpr double raideurVoisin = 20000;
constexpr double raideurSecondVoisin = 9000;
constexpr double amortissementArete = 45;
constexpr double amortissementAreteVisqueux = 260;
constexpr double raideurPression = 3500;
constexpr double raideurSol = 60000;
constexpr double amortissementSol = 120;
constexpr double frottementSol = 40;
constexpr double gravite = 2200;
/// No point ever sinks deeper than this below the floor.
constexpr double enfoncementMaximal = 5;
/// Below this length two points count as coincident: the spring direction becomes (0, 0).
constexpr double longueurMinimale = 0.000001;

struct Trigonometrie
{
    std::array<double, N> angle{};
    std::array<double, N> cos{};
    std::array<double, N> sin{};

    Trigonometrie()
    {
        for (std::size_t i = 0; i < N; ++i) {
            angle[i] = (static_cast<double>(i) / 56.0) * 2.0 * pi;
            cos[i] = std::cos(angle[i]);
            sin[i] = std::sin(angle[i]);
        }
    }
};

const Trigonometrie& trigo()
{
    static const Trigonometrie t;
    return t;
}

/// Signed area of the ring (shoelace), positive for the ring's own order.
double aireSignee(const Membrane::Anneau& q)
{
    double somme = 0;
    for (std::size_t i = 0; i < N; ++i) {
        const V2 a = q[i];
        const V2 b = q[(i + 1) % N];
        somme += a.x * b.y - a.y * b.x;
    }
    return 0.5 * somme;
}

void ressorts(Membrane& m, std::size_t decalage, double raideur, const Membrane::Longueurs& repos, double ce)
{
    for (std::size_t i = 0; i < N; ++i) {
        const std::size_t j = (i + decalage) % N;
        const V2 d = m.p[j] - m.p[i];
        const double l = std::max(d.longueur(), longueurMinimale);
        const V2 u = d / l;
        const double f = raideur * (l - repos[i]) + ce * scalaire(u, m.v[j] - m.v[i]);
        m.forces[i] += u * f;
        m.forces[j] -= u * f;
    }
}

} // namespace

double Membrane::angle(std::size_t i)
{
    return trigo().angle[i % N];
}

double Membrane::cosinus(std::size_t i)
{
    return trigo().cos[i % N];
}

double Membrane::sinus(std::size_t i)
{
    return trigo().sin[i % N];
}

V2 Membrane::moyenne(const Anneau& points)
{
    V2 somme;
    for (const V2& q : points)
        somme += q;
    return somme * unSur56;
}

Membrane::Membrane(double hauteur)
{
    const Trigonometrie& t = trigo();
    for (std::size_t i = 0; i < N; ++i)
        p[i] = V2{100 * t.cos[i], -100 - hauteur + 100 * t.sin[i]};
}

Membrane::Anneau Membrane::forme(double a, double e)
{
    const Trigonometrie& t = trigo();
    const double bas = 1 - 0.22 * a;
    const double haut = 1 + 0.22 * a;
    const double pied = bas * (0.97 - 0.24 * a);
    const double bande = 0.25 + 0.3 * a;

    Anneau q;
    for (std::size_t i = 0; i < N; ++i) {
        const double s = t.sin[i];
        double y;
        if (s > 0) {
            // Lower half: compressed, cut flat at the foot, its corners rounded over the band.
            const double y0 = bas * s;
            const double r = std::max(0.0, bande - std::abs(y0 - pied)) / bande;
            y = std::min(pied, y0) - 0.25 * bande * r * r;
        } else {
            y = haut * s;
        }
        q[i] = V2{t.cos[i], y};
    }

    const double etirementX = e * (1 - 0.2 * a);
    const double aire = std::abs(aireSignee(q));
    double plusBas = q[0].y;
    for (const V2& point : q)
        plusBas = std::max(plusBas, point.y);
    // x shrinks by k and y grows by X: the area comes out at π · 100² whatever the shape.
    const double k = pi / (etirementX * aire);
    for (V2& point : q)
        point = V2{100 * k * point.x, 100 * etirementX * (point.y - plusBas)};
    return q;
}

void Membrane::preparer()
{
    const Trigonometrie& t = trigo();
    const double a = affaissement;
    const double d = viscosite * 0.16 * std::sin(pi * a);
    const Anneau haut = forme(std::max(0.0, a - d), etirement);
    // Without a difference the two outlines are the same one: no need to make it twice.
    const Anneau bas = d == 0 ? haut : forme(std::min(1.0, a + d), etirement);
    for (std::size_t i = 0; i < N; ++i) {
        const double w = std::clamp((t.sin[i] + 0.7) / 1.4, 0.0, 1.0);
        const double sigma = lisser(w);
        but[i] = haut[i] + (bas[i] - haut[i]) * sigma;
    }
    centreBut = moyenne(but);
    for (std::size_t i = 0; i < N; ++i) {
        repos1[i] = (but[(i + 1) % N] - but[i]).longueur();
        repos2[i] = (but[(i + 2) % N] - but[i]).longueur();
    }
}

void Membrane::pas(double h)
{
    const V2 c = moyenne(p);
    const V2 vm = moyenne(v);
    const double aire = aireSignee(p);

    // Goal pull, carried along with the centroid so that it never moves the body as a whole; its damping acts
    // only on the motion relative to the mean velocity.
    const double kg = raideurBut * fermete;
    const double cg = 6 * std::sqrt(fermete) + 70 * viscosite;
    for (std::size_t i = 0; i < N; ++i)
        forces[i] = (c + but[i] - centreBut - p[i]) * kg - (v[i] - vm) * cg;

    const double ce = amortissementArete + amortissementAreteVisqueux * viscosite;
    ressorts(*this, 1, raideurVoisin, repos1, ce);
    ressorts(*this, 2, raideurSecondVoisin, repos2, ce);

    // Area pressure along the outward normal of each edge, which is as long as the edge.
    const double pression = ((aireRepos - aire) * raideurPression / aireRepos) * 100 * 0.5;
    for (std::size_t i = 0; i < N; ++i) {
        const std::size_t j = (i + 1) % N;
        const V2 d = p[j] - p[i];
        const V2 normale{d.y, -d.x};
        forces[i] += normale * pression;
        forces[j] += normale * pression;
    }

    // The relative motion is damped by `amorti`, the common motion only by 0.2 per second.
    const double amorti = 1 - h * (4 + 20 * viscosite);
    const V2 vmd = vm * (1 - 0.2 * h);
    for (std::size_t i = 0; i < N; ++i) {
        V2 f = forces[i];
        if (p[i].y > 0) {
            f.y -= raideurSol * p[i].y + amortissementSol * v[i].y;
            f.x += -frottementSol * v[i].x;
        }
        f.y += gravite;
        v[i] = vmd + (v[i] - vm + f * h) * amorti;
        p[i] += v[i] * h;
        // The velocity of a clamped point is kept: the ground spring takes it away over the next sub-steps.
        if (p[i].y > enfoncementMaximal) p[i].y = enfoncementMaximal;
    }
}

void Membrane::sauter(double vitesse)
{
    for (V2& vitesseDuPoint : v)
        vitesseDuPoint.y -= vitesse;
}

void Membrane::onduler(double amplitude)
{
    const Trigonometrie& t = trigo();
    for (std::size_t i = 0; i < N; ++i)
        v[i] += V2{t.cos[i], t.sin[i]} * (amplitude * std::sin(3 * t.angle[i]));
}

void Membrane::ecraser(double a, double b)
{
    double somme = 0;
    for (const V2& point : p)
        somme += point.y;
    const double moyenneY = somme * unSur56;
    for (std::size_t i = 0; i < N; ++i)
        v[i].x += a * b * (p[i].y - moyenneY) / 100 * 0.3;
}

double Membrane::haut() const
{
    double plusHaut = p[0].y;
    for (const V2& point : p)
        plusHaut = std::min(plusHaut, point.y);
    return plusHaut;
}

double Membrane::vitesseMaximale() const
{
    double carre = 0;
    for (const V2& vitesse : v)
        carre = std::max(carre, vitesse.x * vitesse.x + vitesse.y * vitesse.y);
    return std::sqrt(carre);
}

double Membrane::largeur() const
{
    double gauche = p[0].x;
    double droite = p[0].x;
    for (const V2& point : p) {
        gauche = std::min(gauche, point.x);
        droite = std::max(droite, point.x);
    }
    return droite - gauche;
}

Membrane::Anneau Membrane::lissee() const
{
    Anneau q = p;
    for (int passe = 0; passe < 3; ++passe) {
        const Anneau precedent = q;
        for (std::size_t i = 0; i < N; ++i)
            q[i] = (precedent[(i + N - 1) % N] + precedent[i] * 2 + precedent[(i + 1) % N]) * 0.25;
    }
    return q;
}

} // namespace Zidedevovozez
