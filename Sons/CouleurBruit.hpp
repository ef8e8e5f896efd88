#pragma once

#include "Fondation/ValeurJson.hpp"

#include <array>
#include <optional>
#include <string_view>

namespace Sons {

/// The three noises the user can play. Written in JSON (and in the sound library's records) as its value,
/// "blanc", "rose" or "brun".
enum class CouleurBruit
{
    blanc,
    rose,
    brun,
};

/// Every colour, in the order of the enumeration.
inline constexpr std::array<CouleurBruit, 3> couleursBruit{CouleurBruit::blanc, CouleurBruit::rose, CouleurBruit::brun};

/// "blanc", "rose" or "brun".
std::string_view valeur(CouleurBruit couleur);
/// The colour whose value is `texte` exactly; none for any other text ("vert", "Rose").
std::optional<CouleurBruit> couleurBruit(std::string_view texte);
/// "Bruit blanc", "Bruit rose" or "Bruit brun".
std::string_view libelle(CouleurBruit couleur);
/// The output gain of the colour's generator, chosen so that each noise plays at about the same loudness.
float gain(CouleurBruit couleur);

/// The JSON form: the value as a string.
Fondation::Json::Valeur versJson(CouleurBruit couleur);
/// Reads the JSON form; anything but one of the three strings throws `Fondation::Json::ErreurJson` naming `quoi`.
CouleurBruit couleurBruitDepuisJson(const Fondation::Json::Valeur& v, std::string_view quoi);

} // namespace Sons
