#include "Zidedevovozez/Fenetres/GeometrieMascotte.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Zidedevovozez {

namespace {

/// The view a scale of 1 is made for.
constexpr double largeurReference = 310;
constexpr double hauteurReference = 275;
/// The floor line, above the bottom edge, at a scale of 1.
constexpr double margeSol = 8;

/// The body's diameter at rest, in model units: the eyes' figures are fractions of it.
constexpr double diametre = 200;
/// The shadow: as wide as 1.05 body, 10 / 1.5 points high at a scale of 1, narrowing by the lift (the height
/// of the lowest point above the floor, in diameters) up to 0.4.
constexpr double largeurOmbre = 1.05;
constexpr double hauteurOmbre = 10 / 1.5;
constexpr double retrecissementMaximal = 0.4;
/// The eyes' figures, fractions of the diameter in points.
constexpr double largeurOeil = 25.0 / 206;
constexpr double hauteurOeil = 47.5 / 206;
constexpr double ecartYeux = 12.5 / 206;
constexpr double hauteurFermee = 0.3;
/// How far the gaze moves the eyes, in model units per unit of gaze.
constexpr double regardX = 2 * 0.14 * 100;
constexpr double regardBas = 2 * 0.15 * 100;
constexpr double regardHaut = 2 * 0.11 * 100;

/// The pointer's distance at which the gaze is full, in points, and the weight of a height below the mascot.
constexpr double porteeRegard = 140;
constexpr double poidsDessous = 1.8;

} // namespace

double GeometrieMascotte::echelleDe(double largeur, double hauteur)
{
    return std::min(largeur / largeurReference, hauteur / hauteurReference);
}

GeometrieMascotte GeometrieMascotte::calculer(const Mascotte& mascotte, double largeur, double hauteur)
{
    GeometrieMascotte g;
    const double s = echelleDe(largeur, hauteur);
    g.echelle = s;
    g.centreX = largeur / 2;
    g.sol = hauteur - margeSol * s;

    const Membrane& membrane = mascotte.membrane;
    const double largeurCorps = membrane.largeur();

    // The shadow stays on the floor and shrinks while the body is in the air.
    double plusBas = membrane.p[0].y;
    double sommeX = 0;
    for (const V2& point : membrane.p) {
        plusBas = std::max(plusBas, point.y);
        sommeX += point.x;
    }
    const double envol = -plusBas / diametre;
    const double facteur = envol <= 0 ? largeurOmbre : largeurOmbre - std::min(envol, retrecissementMaximal);
    const double largeurOmbrePoints = s * largeurCorps * facteur;
    const double milieuX = sommeX * Membrane::unSur56;
    g.ombre = {g.centreX + s * milieuX - largeurOmbrePoints / 2, g.sol - hauteurOmbre * s / 2, largeurOmbrePoints,
               hauteurOmbre * s};

    // A uniform closed Catmull-Rom spline through the smoothed points, written as cubic curves.
    const Membrane::Anneau q = membrane.lissee();
    constexpr std::size_t n = Membrane::nombrePoints;
    g.depart = g.versVue(q[0]);
    for (std::size_t i = 0; i < n; ++i) {
        const V2 precedent = q[(i + n - 1) % n];
        const V2 courant = q[i];
        const V2 suivant = q[(i + 1) % n];
        const V2 apres = q[(i + 2) % n];
        g.corps[i] = {g.versVue(courant + (suivant - precedent) / 6), g.versVue(suivant - (apres - courant) / 6),
                      g.versVue(suivant)};
    }

    const double u = diametre * s;
    const double e = u * largeurOeil;
    const double t = u * hauteurOeil;
    const double h0 = hauteurFermee * e;
    const double etalement = std::max(1.0, largeurCorps / diametre);
    const double demiEcart = u * ecartYeux * etalement * 0.5;
    const V2 yeux = mascotte.yeux;
    const V2 regard = mascotte.regard;
    const double ex = g.centreX + s * (yeux.x + regardX * regard.x);
    const double ey = g.sol + s * (yeux.y + (regard.y > 0 ? regardBas : regardHaut) * regard.y);
    auto oeil = [&](double gauche, double ouverture) {
        const double h = ouverture > 0 ? std::max(h0, t * ouverture) : h0;
        return Oeil{{gauche, ey - h / 2, e, h}, std::min(e, h) / 2};
    };
    g.oeilGauche = oeil(ex - demiEcart - e, mascotte.ouvertureGauche);
    g.oeilDroit = oeil(ex + demiEcart, mascotte.ouvertureDroite);
    return g;
}

Fondation::Rectangle GeometrieMascotte::bornes() const
{
    double minX = depart.x, maxX = depart.x, minY = depart.y, maxY = depart.y;
    auto inclure = [&](V2 p) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    };
    // A cubic curve stays inside the hull of its control points.
    for (const Courbe& c : corps) {
        inclure(c.controle1);
        inclure(c.controle2);
        inclure(c.fin);
    }
    for (const Fondation::Rectangle& r : {ombre, oeilGauche.cadre, oeilDroit.cadre}) {
        inclure({r.minX(), r.minY()});
        inclure({r.maxX(), r.maxY()});
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

namespace {

struct Comparaison
{
    double tolerance;

    bool proches(double x, double y) const { return std::abs(x - y) <= tolerance; }
    bool memesPoints(V2 p, V2 q) const { return proches(p.x, q.x) && proches(p.y, q.y); }
    bool memesCadres(const Fondation::Rectangle& r, const Fondation::Rectangle& s) const
    {
        return proches(r.x, s.x) && proches(r.y, s.y) && proches(r.largeur, s.largeur) && proches(r.hauteur, s.hauteur);
    }
    bool memeCorps(const GeometrieMascotte& a, const GeometrieMascotte& b) const
    {
        return memesCadres(a.ombre, b.ombre) && memeContour(a, b);
    }
    bool memeContour(const GeometrieMascotte& a, const GeometrieMascotte& b) const
    {
        if (!memesPoints(a.depart, b.depart)) return false;
        for (std::size_t i = 0; i < a.corps.size(); ++i) {
            const GeometrieMascotte::Courbe& c = a.corps[i];
            const GeometrieMascotte::Courbe& d = b.corps[i];
            if (!memesPoints(c.controle1, d.controle1) || !memesPoints(c.controle2, d.controle2) ||
                !memesPoints(c.fin, d.fin))
                return false;
        }
        return true;
    }
    bool memesYeux(const GeometrieMascotte& a, const GeometrieMascotte& b) const
    {
        return memesCadres(a.oeilGauche.cadre, b.oeilGauche.cadre) && memesCadres(a.oeilDroit.cadre, b.oeilDroit.cadre);
    }
};

Fondation::Rectangle reunion(std::initializer_list<Fondation::Rectangle> rectangles)
{
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    double maxX = -minX, maxY = -minX;
    for (const Fondation::Rectangle& r : rectangles) {
        minX = std::min(minX, r.minX());
        minY = std::min(minY, r.minY());
        maxX = std::max(maxX, r.maxX());
        maxY = std::max(maxY, r.maxY());
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace

bool GeometrieMascotte::semblables(const GeometrieMascotte& a, const GeometrieMascotte& b, double tolerance)
{
    const Comparaison c{tolerance};
    return c.memeCorps(a, b) && c.memesYeux(a, b);
}

bool GeometrieMascotte::memeCorps(const GeometrieMascotte& a, const GeometrieMascotte& b, double tolerance)
{
    return Comparaison{tolerance}.memeCorps(a, b);
}

bool GeometrieMascotte::memeContour(const GeometrieMascotte& a, const GeometrieMascotte& b, double tolerance)
{
    return Comparaison{tolerance}.memeContour(a, b);
}

std::optional<Fondation::Rectangle> GeometrieMascotte::zoneChangee(const GeometrieMascotte& avant,
                                                                   const GeometrieMascotte& apres, double tolerance)
{
    const Comparaison c{tolerance};
    const bool memeCorps = c.memeCorps(avant, apres);
    if (memeCorps && c.memesYeux(avant, apres)) return std::nullopt;
    if (memeCorps)
        return reunion({avant.oeilGauche.cadre, avant.oeilDroit.cadre, apres.oeilGauche.cadre, apres.oeilDroit.cadre});
    return reunion({avant.bornes(), apres.bornes()});
}

std::optional<V2> GeometrieMascotte::curseur(const std::optional<Fondation::Rectangle>& cadre,
                                             Fondation::Point pointeur)
{
    if (!cadre) return std::nullopt;
    const double x = pointeur.x - cadre->midX();
    const double dy = pointeur.y - cadre->midY();
    const double y = dy < 0 ? dy * poidsDessous : dy;
    const double d = std::sqrt(x * x + y * y);
    if (d <= 1) return V2{x / porteeRegard, -y / porteeRegard};
    const double f = std::min(1.0, d / porteeRegard);
    return V2{f * x / d, -f * y / d};
}

} // namespace Zidedevovozez
