#pragma once

#include "Fondation/ValeurJson.hpp"
#include "Sons/OutilsDescription.hpp"

#include <cstddef>
#include <filesystem>

namespace Sons {

/// One looped layer of an ambience: its audio file and its weight in the mix.
struct Couche
{
    /// The layer's audio file.
    std::filesystem::path fichier;
    /// Linear weight in the mix; the loader normalises the weights of an ambience so that their power sums to one
    /// layer at the loudness target. The catalogue gives 1.0 to layer "a" and 0.7 to the others.
    float volume = 1.0f;

    friend bool operator==(const Couche& a, const Couche& b) { return a.fichier == b.fichier && a.volume == b.volume; }

    /// {"fichier": file URL, "volume": number}.
    Fondation::Json::Valeur versJson() const;
    /// Both keys required; throws `Fondation::Json::ErreurJson`.
    static Couche depuisJson(const Fondation::Json::Valeur& v);
};

} // namespace Sons

template <> struct std::hash<Sons::Couche>
{
    std::size_t operator()(const Sons::Couche& c) const noexcept
    {
        std::size_t h = 0;
        Sons::OutilsDescription::combiner(h, std::filesystem::hash_value(c.fichier));
        Sons::OutilsDescription::combiner(h, Sons::OutilsDescription::hashNombre(c.volume));
        return h;
    }
};
