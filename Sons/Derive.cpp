/*
 * Builds drift settings by two routes, converts them to and from JSON and hashes them. The
 * three-argument constructor brings its arguments into range, whereas `brut` stores them
 * untouched. `depuisJson` takes the second route, so values read from JSON are neither clamped nor
 * swapped.
 */
#include "Sons/Derive.hpp"

#include "Fondation/Json.hpp"
#include "Sons/OutilsDescription.hpp"

#include <algorithm>
#include <cmath>

namespace Sons {

namespace {

float bornerGain(float x) noexcept
{
    return std::fmin(std::fmax(x, 0.0f), 1.0f); // fmax turns NaN into 0
}

} // namespace

Derive::Derive(float minimum_, float maximum_, Periode periode_) noexcept
{
    // Clamped first, then put in order: (1.4, 0.2) gives a minimum of 0.2 and a maximum of 1.
    const float a = bornerGain(minimum_);
    const float b = bornerGain(maximum_);
    minimum = std::min(a, b);
    maximum = std::max(a, b);
    // A NaN period bound becomes 0.5, as `fmax` returns its other operand.
    periode = {std::fmax(periode_.bas, 0.5), std::fmax(periode_.haut, 0.5)};
}

Derive Derive::brut(float minimum, float maximum, Periode periode) noexcept
{
    Derive d;
    d.minimum = minimum;
    d.maximum = maximum;
    d.periode = periode;
    return d;
}

Fondation::Json::Valeur Derive::versJson() const
{
    Fondation::Json::Valeur v = Fondation::Json::Valeur::object();
    v["minimum"] = OutilsDescription::pourJson(minimum);
    v["maximum"] = OutilsDescription::pourJson(maximum);
    v["periode"] = Fondation::Json::Valeur::array({periode.bas, periode.haut});
    return v;
}

Derive Derive::depuisJson(const Fondation::Json::Valeur& v)
{
    namespace Json = Fondation::Json;
    const float minimum = OutilsDescription::lireFlottant(v, "minimum");
    const float maximum = OutilsDescription::lireFlottant(v, "maximum");
    const Json::Valeur& bornes = Json::tableau(Json::requis(v, "periode"), "periode");
    if (bornes.size() != 2) throw Json::ErreurJson("La valeur « periode » doit contenir exactement deux bornes.");
    const double bas = Json::nombre(bornes[0], "periode");
    const double haut = Json::nombre(bornes[1], "periode");
    // Written as a negated `<=` so that a NaN bound is refused as well; equal bounds pass.
    if (!(bas <= haut)) throw Json::ErreurJson("La borne inférieure de « periode » dépasse sa borne supérieure.");
    return brut(minimum, maximum, {bas, haut});
}

} // namespace Sons

std::size_t std::hash<Sons::Derive>::operator()(const Sons::Derive& d) const noexcept
{
    // -0.0 equals 0.0 but differs in its bits, so both are hashed as +0 to give equal values equal
    // hashes.
    auto nombre = [](auto x) { return std::hash<decltype(x)>{}(x == 0 ? decltype(x)(0) : x); };
    std::size_t h = 0;
    for (const std::size_t v : {nombre(d.minimum), nombre(d.maximum), nombre(d.periode.bas), nombre(d.periode.haut)})
        h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}
