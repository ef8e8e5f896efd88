/*
 * Keeps the text, label and gain of each noise colour in one constant table, which the accessors
 * read by enumeration value. The JSON functions go through the same table, so the string
 * `versJson` writes is one that `couleurBruitDepuisJson` accepts.
 */
#include "Sons/CouleurBruit.hpp"

#include "Fondation/Json.hpp"

#include <fmt/format.h>

namespace Sons {

namespace {

struct Fiche
{
    std::string_view valeur;
    std::string_view libelle;
    float gain;
};

// One row per colour, indexed by the enumeration.
constexpr std::array<Fiche, 3> fiches{{
    {"blanc", "Bruit blanc", 0.06058f},
    {"rose", "Bruit rose", 0.02988f},
    {"brun", "Bruit brun", 0.01329f},
}};

// `brun` has the value 2 and so reads the third row; a new colour needs its row at its own
// position and a larger array.
const Fiche& fiche(CouleurBruit couleur)
{
    return fiches[static_cast<std::size_t>(couleur)];
}

} // namespace

std::string_view valeur(CouleurBruit couleur)
{
    return fiche(couleur).valeur;
}

std::optional<CouleurBruit> couleurBruit(std::string_view texte)
{
    // Searches through `couleursBruit`, so a colour missing from that list would not be recognised
    // even with a row in the table.
    for (CouleurBruit c : couleursBruit)
        if (fiche(c).valeur == texte) return c;
    return std::nullopt;
}

std::string_view libelle(CouleurBruit couleur)
{
    return fiche(couleur).libelle;
}

float gain(CouleurBruit couleur)
{
    return fiche(couleur).gain;
}

Fondation::Json::Valeur versJson(CouleurBruit couleur)
{
    return std::string(valeur(couleur));
}

CouleurBruit couleurBruitDepuisJson(const Fondation::Json::Valeur& v, std::string_view quoi)
{
    const std::string texte = Fondation::Json::texte(v, quoi);
    if (auto c = couleurBruit(texte)) return *c;
    throw Fondation::Json::ErreurJson(
        fmt::format("La valeur « {} » de « {} » n'est pas une couleur de bruit.", texte, quoi));
}

} // namespace Sons
