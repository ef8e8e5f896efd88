#pragma once

#include "Sons/Melangeur.hpp"

#include <memory>

namespace Essai {

/// A real-time mixer's factory of `Sortie` outputs that leaves in `sortie` the one it built, so that a test can
/// look at the output the mixer drives.
template <class Sortie> Sons::Melangeur::FabriqueSortie fabriqueQuiGarde(Sortie*& sortie)
{
    return [&sortie](Sons::MoteurDeRendu& moteur, Fondation::Planificateur& p) -> std::unique_ptr<Sons::SortieAudio> {
        auto s = std::make_unique<Sortie>(moteur, p);
        sortie = s.get();
        return s;
    };
}

} // namespace Essai
