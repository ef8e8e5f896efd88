#pragma once

// An ambience built in memory for the mixer's tests and benchmarks: three looped layers of different lengths
// and two short one-shots started every half second or so, without any file.
#include "Sons/AmbianceChargee.hpp"
#include "Sons/Hasard.hpp"

#include <cmath>
#include <memory>
#include <vector>

namespace Sons::Essai {

inline TamponPartage tamponBruite(std::size_t trames, float niveau, std::uint64_t graine)
{
    Hasard h(graine);
    std::vector<float> g(trames), d(trames);
    for (std::size_t i = 0; i < trames; ++i) {
        g[i] = niveau * (2 * h.unitaire() - 1);
        d[i] = niveau * (2 * h.unitaire() - 1);
    }
    return std::make_shared<const TamponStereo>(std::move(g), std::move(d));
}

inline AmbianceChargee ambianceEnMemoire()
{
    const ReglagesPonctuels reglages({0.5, 0.7}, 0, 6, 0.6f);
    AmbianceChargee a{DescriptionAmbiance("essai", {}, {}, reglages, 0.4), {}, {}, {}};
    a.couches = {tamponBruite(62400, 0.05f, 1), tamponBruite(100800, 0.04f, 2), tamponBruite(177600, 0.03f, 3)};
    a.ponctuels = {tamponBruite(9600, 0.1f, 4), tamponBruite(4800, 0.1f, 5)};
    return a;
}

} // namespace Sons::Essai
