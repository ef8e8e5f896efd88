/*
 * Works out the notch, the wing beside it and whether notch mode holds, from the screen list
 * alone. `rectangle` and `mode` rest on `largeur` being above 0, while `cadreAile` needs just a
 * top inset and the right top area.
 */
#include "Zidedevovozez/Fenetres/Encoche.hpp"

namespace Zidedevovozez::Encoche {

double largeur(const std::vector<Plateforme::Ecran>& ecrans)
{
    if (ecrans.empty()) return 0;
    const Plateforme::Ecran& e = ecrans.front();
    if (!(e.margeHaut > 0) || !e.zoneHautGauche || !e.zoneHautDroite) return 0;
    // A frame 1500 wide with top areas of 650 each gives a notch of 200.
    return e.cadre.largeur - e.zoneHautGauche->largeur - e.zoneHautDroite->largeur;
}

std::optional<Fondation::Rectangle> cadreAile(const std::vector<Plateforme::Ecran>& ecrans)
{
    if (ecrans.empty()) return std::nullopt;
    const Plateforme::Ecran& e = ecrans.front();
    const double h = e.margeHaut;
    if (!(h > 0) || !e.zoneHautDroite) return std::nullopt;
    return Fondation::Rectangle{e.zoneHautDroite->minX() - retraitAile, e.cadre.maxY() - h, largeurAile, h};
}

std::optional<Fondation::Rectangle> rectangle(const std::vector<Plateforme::Ecran>& ecrans)
{
    const double l = largeur(ecrans);
    if (!(l > 0)) return std::nullopt;
    // A width above 0 already proves that the list has a screen with both top areas.
    const Plateforme::Ecran& e = ecrans.front();
    return Fondation::Rectangle{e.zoneHautGauche->maxX(), e.cadre.maxY() - e.margeHaut, l, e.margeHaut};
}

bool mode(Preferences::Emplacement emplacement, const std::vector<Plateforme::Ecran>& ecrans)
{
    return emplacement != Preferences::Emplacement::fenetre && largeur(ecrans) > 0;
}

Fondation::Rectangle cible(const Fondation::Rectangle& aile)
{
    // With a right area starting at 850, the wing starts at 834 and the target runs from 850 to
    // 896.
    return {aile.minX() + retraitAile, aile.minY(), largeurCible, aile.hauteur};
}

} // namespace Zidedevovozez::Encoche
