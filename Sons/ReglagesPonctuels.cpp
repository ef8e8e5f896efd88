/*
 * Builds the timing and level settings of an ambience's one-shots, by three routes that differ in
 * how much they adjust. Direct construction corrects out-of-range values, while the built-in table
 * and JSON decoding both end in `brut`, which corrects nothing. Decoding therefore checks the
 * shape and order of the interval itself before it builds anything. Encoding writes the same four
 * keys that decoding reads back, so a key renamed on one side must be renamed on the other.
 */
#include "Sons/ReglagesPonctuels.hpp"

#include "Fondation/Json.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace Sons {

namespace {

// Shorter waits would let one-shots pile onto each other.
constexpr double attenteMinimale = 0.5;

// Applied to each bound separately, it keeps an ordered interval ordered: {0.2, 3} becomes {0.5,
// 3}, and {0.1, 0.3} collapses to {0.5, 0.5}.
double releverAttente(double borne)
{
    return borne <= attenteMinimale ? attenteMinimale : borne;
}

} // namespace

ReglagesPonctuels::ReglagesPonctuels(Intervalle intervalle_, double volume_, double variationVolume_,
                                     float panoramique_)
    : intervalle{releverAttente(intervalle_.bas), releverAttente(intervalle_.haut)}, volume(volume_),
      variationVolume(variationVolume_ < 0 ? 0.0 : variationVolume_), panoramique(std::clamp(panoramique_, 0.0f, 1.0f))
{}

ReglagesPonctuels ReglagesPonctuels::brut(Intervalle intervalle, double volume, double variationVolume,
                                          float panoramique)
{
    // The private default constructor is what bypasses the adjustments of the public one; a field
    // added to the struct must be assigned here too, or it silently keeps its default.
    ReglagesPonctuels r;
    r.intervalle = intervalle;
    r.volume = volume;
    r.variationVolume = variationVolume;
    r.panoramique = panoramique;
    return r;
}

ReglagesPonctuels ReglagesPonctuels::parDefaut(std::string_view id)
{
    struct Ligne
    {
        std::string_view id;
        double bas, haut, volume, variation;
        float panoramique;
    };
    static constexpr Ligne table[] = {
        {"orage", 25, 70, 0, 6, 0.4f},  {"foret-jour", 5, 16, -2, 8, 0.8f},    {"pluie-legere", 6, 18, -4, 6, 0.7f},
        {"ocean", 15, 45, -3, 6, 0.6f}, {"nuit-ete", 20, 60, -4, 6, 0.7f},     {"feu", 4, 14, -2, 6, 0.3f},
        {"cafe", 10, 30, -4, 6, 0.6f},  {"bibliotheque", 12, 35, -3, 6, 0.6f},
    };
    for (const Ligne& ligne : table) {
        if (ligne.id == id) return brut({ligne.bas, ligne.haut}, ligne.volume, ligne.variation, ligne.panoramique);
    }
    // An unknown id is not an error.
    return brut({10, 30}, 0, 6, 0.6f);
}

Fondation::Json::Valeur ReglagesPonctuels::versJson() const
{
    Fondation::Json::Valeur v = Fondation::Json::Valeur::object();
    v["intervalle"] = Fondation::Json::Valeur::array({intervalle.bas, intervalle.haut});
    v["volume"] = volume;
    v["variationVolume"] = variationVolume;
    v["panoramique"] = OutilsDescription::pourJson(panoramique);
    return v;
}

ReglagesPonctuels ReglagesPonctuels::depuisJson(const Fondation::Json::Valeur& v)
{
    namespace Json = Fondation::Json;
    const Json::Valeur& bornes = Json::tableau(Json::requis(v, "intervalle"), "intervalle");
    // Checked before the bounds are indexed below.
    if (bornes.size() != 2) {
        throw Json::ErreurJson("La valeur « intervalle » doit contenir exactement deux bornes.");
    }
    const double bas = Json::nombre(bornes[0], "intervalle");
    const double haut = Json::nombre(bornes[1], "intervalle");
    // Written as a negation so that a NaN bound would be refused too; equal bounds pass, so [5, 5]
    // gives a fixed wait while [8, 5] throws.
    if (!(bas <= haut)) {
        throw Json::ErreurJson("La borne inférieure de « intervalle » dépasse sa borne supérieure.");
    }
    // An interval such as [0.1, 0.3] stays as decoded, without the 0.5 s floor.
    return brut({bas, haut}, Json::lireNombre(v, "volume"), Json::lireNombre(v, "variationVolume"),
                OutilsDescription::lireFlottant(v, "panoramique"));
}

} // namespace Sons
