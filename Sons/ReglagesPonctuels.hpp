#pragma once

#include "Fondation/ValeurJson.hpp"
#include "Sons/OutilsDescription.hpp"

#include <string_view>

namespace Sons {

/// How the one-shots of an ambience are scheduled and levelled.
///
/// The constructor normalises its inputs; the built-in table (`parDefaut`) and JSON decoding build values as
/// they stand, through `brut`.
struct ReglagesPonctuels
{
    /// A closed interval of seconds, `bas` not above `haut`.
    struct Intervalle
    {
        double bas = 0;
        double haut = 0;
        friend bool operator==(const Intervalle&, const Intervalle&) = default;
    };

    /// The wait between two one-shot starts is drawn uniformly in this interval.
    Intervalle intervalle;
    /// Decibels added to the loudness target when one-shots are levelled: -4 makes them 4 dB quieter.
    double volume = 0;
    /// Decibels: each start is attenuated by a random amount between 0 and this value.
    double variationVolume = 0;
    /// Width of the random stereo placement, 0...1: each start is panned uniformly in [-panoramique, +panoramique).
    float panoramique = 0;

    /// Raises each bound of `intervalle` to 0.5 s when it is at or below 0.5 s, raises a negative
    /// `variationVolume` to 0 and clamps `panoramique` to 0...1; `volume` is kept as given.
    ReglagesPonctuels(Intervalle intervalle, double volume, double variationVolume, float panoramique);

    /// The values exactly as given, without any adjustment.
    static ReglagesPonctuels brut(Intervalle intervalle, double volume, double variationVolume, float panoramique);

    /// The built-in settings of an ambience id (compared exactly); an id without a row of its own gets
    /// 10...30 s, 0 dB, 6 dB, 0.6.
    static ReglagesPonctuels parDefaut(std::string_view id);

    friend bool operator==(const ReglagesPonctuels&, const ReglagesPonctuels&) = default;

    /// {"intervalle": [bas, haut], "volume", "variationVolume", "panoramique"}.
    Fondation::Json::Valeur versJson() const;
    /// Every key required; fails when the interval's lower bound is above its upper bound. Throws
    /// `Fondation::Json::ErreurJson`.
    static ReglagesPonctuels depuisJson(const Fondation::Json::Valeur& v);

private:
    ReglagesPonctuels() = default;
};

} // namespace Sons

template <> struct std::hash<Sons::ReglagesPonctuels>
{
    std::size_t operator()(const Sons::ReglagesPonctuels& r) const noexcept
    {
        using namespace Sons::OutilsDescription;
        std::size_t h = 0;
        combiner(h, hashNombre(r.intervalle.bas));
        combiner(h, hashNombre(r.intervalle.haut));
        combiner(h, hashNombre(r.volume));
        combiner(h, hashNombre(r.variationVolume));
        combiner(h, hashNombre(r.panoramique));
        return h;
    }
};
