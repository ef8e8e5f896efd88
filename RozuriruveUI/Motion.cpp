#include "RozuriruveUI/Motion.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace RozuriruveUI {

namespace {

/// A unit cubic Bézier from (0, 0) to (1, 1) with control points (x1, y1) and (x2, y2), as CSS writes them.
double bezier(double x1, double y1, double x2, double y2, double x)
{
    auto coordonnee = [](double a, double b, double s) {
        const double u = 1 - s;
        return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
    };
    // The curve's x grows with s: bisection finds the s of x to well under a pixel of any animation.
    double bas = 0, haut = 1;
    for (int i = 0; i < 40; ++i) {
        const double milieu = (bas + haut) / 2;
        (coordonnee(x1, x2, milieu) < x ? bas : haut) = milieu;
    }
    return coordonnee(y1, y2, (bas + haut) / 2);
}

/// Rest: both the distance to the target and the velocity are too small to see.
constexpr double seuilDistance = 1e-3;
constexpr double seuilVitesse = 1e-2;

} // namespace

double progression(Animation::Courbe courbe, double fraction)
{
    const double f = std::clamp(fraction, 0.0, 1.0);
    switch (courbe) {
    case Animation::Courbe::lineaire:
        return f;
    case Animation::Courbe::easeOut:
        return bezier(0, 0, 0.58, 1, f);
    case Animation::Courbe::easeInOut:
        return bezier(0.42, 0, 0.58, 1, f);
    }
    return f;
}

Etape etape(const Animation& animation, double depart, double vitesse, double cible, double t)
{
    if (animation.genre == Animation::Genre::courbe) {
        if (!(animation.duree > 0) || t >= animation.duree) return {cible, 0, true};
        const double p = progression(animation.courbe, t / animation.duree);
        return {depart + (cible - depart) * p, 0, false};
    }
    // A unit mass on a spring of stiffness ω0² with damping 2ζω0, ω0 = 2π / response; d is the distance to the
    // target, solved in closed form for each damping regime.
    const double omega = 2 * std::numbers::pi / std::max(animation.response, 1e-6);
    const double zeta = std::max(animation.dampingFraction, 0.0);
    const double d0 = depart - cible;
    double d = 0, v = 0;
    if (zeta < 1) {
        const double omegaD = omega * std::sqrt(1 - zeta * zeta);
        const double a = d0;
        const double b = (vitesse + zeta * omega * d0) / omegaD;
        const double enveloppe = std::exp(-zeta * omega * t);
        const double c = std::cos(omegaD * t), s = std::sin(omegaD * t);
        d = enveloppe * (a * c + b * s);
        v = enveloppe * ((b * omegaD - zeta * omega * a) * c - (a * omegaD + zeta * omega * b) * s);
    } else if (zeta == 1) {
        const double a = d0;
        const double b = vitesse + omega * d0;
        const double enveloppe = std::exp(-omega * t);
        d = (a + b * t) * enveloppe;
        v = (b - omega * (a + b * t)) * enveloppe;
    } else {
        const double racine = std::sqrt(zeta * zeta - 1);
        const double r1 = -omega * (zeta - racine);
        const double r2 = -omega * (zeta + racine);
        const double c2 = (vitesse - r1 * d0) / (r2 - r1);
        const double c1 = d0 - c2;
        d = c1 * std::exp(r1 * t) + c2 * std::exp(r2 * t);
        v = r1 * c1 * std::exp(r1 * t) + r2 * c2 * std::exp(r2 * t);
    }
    // Rest is judged against the size of the move, so pixels and opacities settle alike.
    const double echelle = std::max({std::abs(d0), std::abs(vitesse) * animation.response, 1e-9});
    if (std::abs(d) <= seuilDistance * echelle && std::abs(v) * animation.response <= seuilVitesse * echelle)
        return {cible, 0, true};
    return {cible + d, v, false};
}

} // namespace RozuriruveUI
