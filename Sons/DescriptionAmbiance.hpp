#pragma once

#include "Fondation/ValeurJson.hpp"
#include "Sons/Couche.hpp"
#include "Sons/ReglagesPonctuels.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Sons {

/// An ambience before any audio is loaded: its looped layers, its one-shots and their settings.
struct DescriptionAmbiance
{
    /// Lower-case identifier parsed from the file names, e.g. "pluie-legere".
    std::string id;
    /// The looped layers, in the catalogue's order (by letter).
    std::vector<Couche> couches;
    /// The one-shots' files, in the catalogue's order (by number).
    std::vector<std::filesystem::path> ponctuels;
    ReglagesPonctuels reglagesPonctuels;
    /// Seconds of crossfade used to join a layer's end to its start when its loop seam needs it.
    double fonduRaccord = 0.4;

    /// Without `reglagesPonctuels`, the built-in settings of `id` (`ReglagesPonctuels::parDefaut`).
    DescriptionAmbiance(std::string id, std::vector<Couche> couches, std::vector<std::filesystem::path> ponctuels,
                        std::optional<ReglagesPonctuels> reglagesPonctuels, double fonduRaccord);

    /// Field by field, in declaration order (layers and one-shots pairwise).
    friend bool operator==(const DescriptionAmbiance&, const DescriptionAmbiance&) = default;

    /// {"id", "couches", "ponctuels" (file URLs), "reglagesPonctuels", "fonduRaccord"}.
    Fondation::Json::Valeur versJson() const;
    /// Every key required. Throws `Fondation::Json::ErreurJson`.
    static DescriptionAmbiance depuisJson(const Fondation::Json::Valeur& v);
};

} // namespace Sons

template <> struct std::hash<Sons::DescriptionAmbiance>
{
    /// The fields in declaration order, each array's length before its elements.
    std::size_t operator()(const Sons::DescriptionAmbiance& d) const noexcept
    {
        using namespace Sons::OutilsDescription;
        std::size_t h = std::hash<std::string>{}(d.id);
        combiner(h, d.couches.size());
        for (const Sons::Couche& c : d.couches)
            combiner(h, std::hash<Sons::Couche>{}(c));
        combiner(h, d.ponctuels.size());
        for (const std::filesystem::path& p : d.ponctuels)
            combiner(h, std::filesystem::hash_value(p));
        combiner(h, std::hash<Sons::ReglagesPonctuels>{}(d.reglagesPonctuels));
        combiner(h, hashNombre(d.fonduRaccord));
        return h;
    }
};
