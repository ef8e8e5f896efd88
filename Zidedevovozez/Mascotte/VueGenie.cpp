#include "Zidedevovozez/Mascotte/VueGenie.hpp"

#include "Zidedevovozez/Mascotte/Lissage.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

namespace Zidedevovozez {

namespace {

constexpr double pi = std::numbers::pi;
constexpr double dt = 1.0 / VueGenie::echantillonsParSeconde;

/// The drop keeps this far from the notch, below it and on both sides.
constexpr double margeEncoche = 4;
/// Neither side of the drop gets smaller than this.
constexpr double tailleMinimale = 4;
/// Accelerations from this one up give the wobble its strongest kick.
constexpr double accelerationPleine = 60000;
constexpr double vitessePleineEtirement = 2600;
constexpr double etirementMaximal = 0.55;
constexpr double vagueMaximale = 0.22;
constexpr double rideMaximale = 0.12;

/// A damped spring given by its response `r` (seconds) and its damping fraction `z`; one step of 1/240 s updates
/// the velocity first and moves the position with the new velocity.
struct Ressort
{
    double raideur;
    double amortissement;
    double x;
    double v = 0;

    Ressort(double r, double z, double depart)
        : raideur(std::pow(2 * pi / r, 2)), amortissement(4 * pi * z / r), x(depart)
    {}

    void avancer(double cible)
    {
        const double a = (cible - x) * raideur - v * amortissement;
        v += a * dt;
        x += v * dt;
    }
};

/// The springs of one pour with their start values, and their targets at each time.
struct Ressorts
{
    Ressort progres;
    Ressort hauteur;
    Ressort largeur;
    Ressort gelee;
    Ressort rondeur;
    Ressort vague{0.16, 0.18, 0};
    Ressort ride{0.11, 0.2, 0};
};

// Pour in: the window's rectangle shrinks first, leaves after 0.08 s, turns to a round jelly drop.
Ressorts ressortsRentree(const Fondation::Rectangle& fenetre)
{
    return Ressorts{
        .progres = {0.5, 0.78, 0},
        .hauteur = {0.36, 0.55, fenetre.hauteur},
        .largeur = {0.36, 0.55, fenetre.largeur},
        .gelee = {0.2, 1.0, 0},
        .rondeur = {0.28, 0.75, 0},
    };
}

void avancerRentree(Ressorts& r, const Fondation::Rectangle& fenetre, double t)
{
    r.progres.avancer(t <= 0.08 ? 0 : 1);
    const double moitie = std::min(fenetre.largeur, fenetre.hauteur) / 2;
    r.hauteur.avancer(t < 0.16 ? moitie : 10);
    r.largeur.avancer(t < 0.16 ? moitie : 12);
    r.gelee.avancer(t <= 0.04 ? 0 : 1);
    r.rondeur.avancer(1);
}

// Pour out: a round jelly drop the size of the target leaves at once, grows after 0.08 s into the window.
Ressorts ressortsSortie(const Fondation::Rectangle& lampe)
{
    return Ressorts{
        .progres = {0.55, 0.72, 0},
        .hauteur = {0.42, 0.5, std::max(20.0, 0.85 * lampe.hauteur)},
        .largeur = {0.42, 0.5, std::max(22.0, 0.95 * lampe.hauteur)},
        .gelee = {0.3, 1.0, 1},
        .rondeur = {0.3, 0.9, 1},
    };
}

void avancerSortie(Ressorts& r, const Fondation::Rectangle& fenetre, const Fondation::Rectangle& lampe, double t)
{
    r.progres.avancer(1);
    r.hauteur.avancer(t <= 0.08 ? std::max(20.0, 0.85 * lampe.hauteur) : fenetre.hauteur);
    r.largeur.avancer(t <= 0.08 ? std::max(22.0, 0.95 * lampe.hauteur) : fenetre.largeur);
    r.gelee.avancer(t <= 0.2 ? 1 : 0);
    r.rondeur.avancer(t <= 0.3 ? 1 : 0);
}

} // namespace

std::vector<VueGenie::Etat> VueGenie::calculerEtats() const
{
    if (!std::isfinite(duree) || duree <= 0) return {};
    const double echantillons = duree / dt;
    if (echantillons >= static_cast<double>(INT_MAX - 2)) return {};
    const int n = static_cast<int>(echantillons) + 2;

    // The centre travels on a quadratic Bézier curve whose control point lies 40 to the right of the target and
    // 170 below it: the drop swings below the target and to its right on its way.
    const V2 depart = sortie ? versV2(lampe.centre()) : versV2(fenetre.centre());
    const V2 arrivee = sortie ? versV2(fenetre.centre()) : versV2(lampe.centre());
    const V2 controle{lampe.midX() + 40, lampe.minY() - 170};

    Ressorts r = sortie ? ressortsSortie(lampe) : ressortsRentree(fenetre);
    V2 pointPrecedent = depart;
    V2 vitessePrecedente{0, 0};

    std::vector<Etat> resultat;
    resultat.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = i / echantillonsParSeconde;
        if (sortie)
            avancerSortie(r, fenetre, lampe, t);
        else
            avancerRentree(r, fenetre, t);

        const double u = std::clamp(r.progres.x, 0.0, 1.0);
        const V2 point = depart * ((1 - u) * (1 - u)) + controle * (2 * u * (1 - u)) + arrivee * (u * u);
        const V2 vitesse = (point - pointPrecedent) * echantillonsParSeconde;
        const V2 acceleration = (vitesse - vitessePrecedente) * echantillonsParSeconde;
        const double coup = std::min(acceleration.longueur() / accelerationPleine, 1.0);
        const double distance = (point - arrivee).longueur();

        Etat etat;
        if (sortie) {
            etat.opacite = lisser(std::clamp(t / 0.06, 0.0, 1.0));
        } else {
            // Fades over the last 18 points of the way (once 0.25 s have passed), and in any case over the last
            // 0.1 s of the duration.
            const double f = std::clamp((t - (duree - 0.1)) / 0.1, 0.0, 1.0);
            const double b = t > 0.25 ? lisser(std::clamp(distance / 18, 0.0, 1.0)) : 1;
            etat.opacite = std::min(b, 1 - lisser(f));
        }

        // A change of velocity kicks the wobble; the spring keeps its unclamped values.
        r.vague.v += 2.2 * coup * 60 * dt;
        r.ride.v += 1.4 * coup * 60 * dt;
        r.vague.avancer(0);
        r.ride.avancer(0);
        etat.vague = std::clamp(r.vague.x, -vagueMaximale, vagueMaximale);
        etat.ride = std::clamp(r.ride.x, -rideMaximale, rideMaximale);

        etat.taille = Fondation::Taille{std::max(r.largeur.x, tailleMinimale), std::max(r.hauteur.x, tailleMinimale)};
        etat.rondeur = std::clamp(r.rondeur.x, 0.0, 1.0);
        etat.gelee = std::clamp(r.gelee.x, 0.0, 1.0);
        etat.etirement = std::min(vitesse.longueur() / vitessePleineEtirement, etirementMaximal);
        etat.angle = std::atan2(vitesse.y, vitesse.x);
        etat.centre = point;

        if (encoche) {
            // Keep 4 points below the notch while over its span widened by 4 on each side, unless the window
            // itself reaches higher: then its top is the ceiling.
            const Fondation::Rectangle b = bornes(chemin(etat));
            const double plafond = std::max(encoche->minY() - margeEncoche, fenetre.maxY());
            if (b.maxY() > plafond && b.maxX() > encoche->minX() - margeEncoche &&
                b.minX() < encoche->maxX() + margeEncoche)
                etat.centre.y = point.y - (b.maxY() - plafond);
        }

        resultat.push_back(etat);
        // The next velocity is measured from the point on the curve, not from the lowered centre.
        pointPrecedent = point;
        vitessePrecedente = vitesse;
    }
    return resultat;
}

VueGenie::Contour VueGenie::chemin(const Etat& etat)
{
    const double rx = etat.taille.largeur / 2;
    const double ry = etat.taille.hauteur / 2;
    const double e = 2 / (10 - 8 * lisser(std::clamp(etat.rondeur, 0.0, 1.0)));
    const double k = 1 + etat.etirement;
    const double ca = std::cos(etat.angle);
    const double sa = std::sin(etat.angle);

    Contour contour;
    for (std::size_t i = 0; i < pointsDuContour; ++i) {
        const double theta = 2 * pi * static_cast<double>(i) / static_cast<double>(pointsDuContour);
        const double c = std::cos(theta);
        const double s = std::sin(theta);
        const double lobe = etat.rondeur * etat.ride * std::sin(3 * theta + 0.7);
        const double x0 = rx * std::copysign(std::pow(std::abs(c), e), c) * (1 + etat.rondeur * etat.vague + lobe);
        const double y0 = ry * std::copysign(std::pow(std::abs(s), e), s) * (1 - etat.rondeur * etat.vague + lobe);
        // Into the frame of the motion, stretched along it and narrowed across it, and back.
        const double le = (ca * x0 + sa * y0) * k;
        const double travers = (ca * y0 - sa * x0) / k;
        contour[i] = etat.centre + V2{ca * le - sa * travers, sa * le + ca * travers};
    }
    return contour;
}

Fondation::Rectangle VueGenie::bornes(const Contour& contour)
{
    double minX = contour[0].x;
    double maxX = contour[0].x;
    double minY = contour[0].y;
    double maxY = contour[0].y;
    for (const V2& point : contour) {
        minX = std::min(minX, point.x);
        maxX = std::max(maxX, point.x);
        minY = std::min(minY, point.y);
        maxY = std::max(maxY, point.y);
    }
    return Fondation::Rectangle{minX, minY, maxX - minX, maxY - minY};
}

bool VueGenie::interieur(const Contour& contour, V2 point)
{
    bool dedans = false;
    for (std::size_t i = 0, j = contour.size() - 1; i < contour.size(); j = i++) {
        const V2 a = contour[i];
        const V2 b = contour[j];
        if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
            dedans = !dedans;
    }
    return dedans;
}

std::vector<double> VueGenie::toucheEncoche(const Fondation::Rectangle& rectangle) const
{
    std::vector<double> temps;
    for (std::size_t i = 0; i < etats.size(); i += 4) {
        const Contour contour = chemin(etats[i]);
        bool touche =
            std::any_of(contour.begin(), contour.end(), [&](V2 p) { return rectangle.contient(versPoint(p)); });
        // A drop larger than the rectangle may cover it without any of its points inside.
        if (!touche && bornes(contour).rencontre(rectangle)) touche = interieur(contour, versV2(rectangle.centre()));
        if (touche) temps.push_back(static_cast<double>(i) / echantillonsParSeconde);
    }
    return temps;
}

} // namespace Zidedevovozez
