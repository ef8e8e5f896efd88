#pragma once

#include "Fondation/ValeurJson.hpp"

#include <charconv>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

/// Small helpers shared by the ambience description types (hashing, JSON numbers).
namespace Sons::OutilsDescription {

/// Combines `valeur` into `graine` (boost's recipe).
inline void combiner(std::size_t& graine, std::size_t valeur)
{
    graine ^= valeur + 0x9e3779b97f4a7c15ULL + (graine << 6) + (graine >> 2);
}

/// Hash of a float or double with +0 and -0 alike (they compare equal).
template <class Flottant> std::size_t hashNombre(Flottant x)
{
    return std::hash<Flottant>{}(x == Flottant(0) ? Flottant(0) : x);
}

/// The double whose shortest text is the float's shortest text, so that 0.7f is written as 0.7 in JSON (and
/// reads back as 0.7f), not as 0.699999988079071. Locale-free: under a locale with a decimal comma, `strtod`
/// would stop at the point and turn 0.7 into 0.
inline double pourJson(float x)
{
    char texte[32];
    const auto ecrit = std::to_chars(texte, texte + sizeof texte, x);
    if (ecrit.ec != std::errc()) return static_cast<double>(x);
    double resultat = 0;
    const auto lu = std::from_chars(texte, ecrit.ptr, resultat);
    if (lu.ec != std::errc() || lu.ptr != ecrit.ptr) return static_cast<double>(x);
    return resultat;
}

/// The number under `cle` of the object `o` as a float; a number beyond what a float holds (its cast would be
/// undefined, and it could not be written back) throws `Fondation::Json::ErreurJson`, as a missing key or
/// another type does.
float lireFlottant(const Fondation::Json::Valeur& o, std::string_view cle);

} // namespace Sons::OutilsDescription
