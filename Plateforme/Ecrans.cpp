/*
 * Works out where a notch lies on a screen and can add a virtual one. A size read by
 * lireEncocheVirtuelle is meant for avecEncoche, which fills the top inset and the two side areas;
 * encoche() then finds the notch again as the gap between them. y grows upwards, so the top of a
 * frame is its maxY().
 */
#include "Plateforme/Ecrans.hpp"

#include <charconv>
#include <cmath>

namespace Plateforme {

namespace {

constexpr Fondation::Taille encocheParDefaut{185, 32};

std::optional<double> lireDimension(std::string_view texte)
{
    int valeur = 0;
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
    // The whole text must be one positive integer: "185pt" stops before the end, while "", "0" and
    // a number too large for int fail as well.
    if (erreur != std::errc{} || fin != texte.data() + texte.size() || valeur <= 0) return std::nullopt;
    return valeur;
}

} // namespace

std::optional<Fondation::Rectangle> Ecran::encoche() const
{
    if (!(margeHaut > 0) || !zoneHautGauche || !zoneHautDroite) return std::nullopt;
    const double gauche = zoneHautGauche->maxX();
    const double droite = zoneHautDroite->minX();
    if (droite <= gauche) return std::nullopt;
    return Fondation::Rectangle{gauche, cadre.maxY() - margeHaut, droite - gauche, margeHaut};
}

std::optional<Ecran> Ecrans::principal() const
{
    auto ecrans = liste();
    if (ecrans.empty()) return std::nullopt;
    return std::move(ecrans.front());
}

std::optional<Fondation::Taille> lireEncocheVirtuelle(std::string_view valeur)
{
    if (valeur == "1") return encocheParDefaut;
    for (std::string_view separateur : {"x", "X", "×"}) {
        const auto position = valeur.find(separateur);
        if (position == std::string_view::npos) continue;
        const auto largeur = lireDimension(valeur.substr(0, position));
        // Skips the separator's own size, since "×" takes more than one byte in UTF-8.
        const auto hauteur = lireDimension(valeur.substr(position + separateur.size()));
        if (!largeur || !hauteur) return std::nullopt;
        return Fondation::Taille{*largeur, *hauteur};
    }
    return std::nullopt;
}

Ecran avecEncoche(Ecran ecran, Fondation::Taille taille)
{
    const Fondation::Rectangle& c = ecran.cadre;
    if (!(taille.largeur > 0) || !(taille.hauteur > 0) || taille.largeur >= c.largeur || taille.hauteur >= c.hauteur)
        return ecran;
    // On a frame 1512 wide starting at 0, a notch of 185 starts at floor(663.5 + 0.5) = 664, which
    // leaves 664 points on its left and 663 on its right.
    const double gauche = c.minX() + std::floor((c.largeur - taille.largeur) / 2 + 0.5);
    const double bas = c.maxY() - taille.hauteur;
    ecran.margeHaut = taille.hauteur;
    ecran.zoneHautGauche = Fondation::Rectangle{c.minX(), bas, gauche - c.minX(), taille.hauteur};
    ecran.zoneHautDroite =
        Fondation::Rectangle{gauche + taille.largeur, bas, c.maxX() - gauche - taille.largeur, taille.hauteur};
    Fondation::Rectangle& v = ecran.cadreVisible;
    if (v.maxY() > bas) v.hauteur = std::max(0.0, bas - v.minY());
    return ecran;
}

} // namespace Plateforme
