#pragma once

// One noise alone in the render engine, for the benchmarks that time the engine around a single source.
#include "Sons/MoteurDeRendu.hpp"
#include "Sons/SourceBruit.hpp"

#include <memory>
#include <optional>

namespace Sons::Essai {

/// Opens the engine's session at once and adds one noise of `couleur` at full volume, without drift nor fade.
/// Returns the voice, to be kept alive as the mixer would.
inline std::shared_ptr<Voix> bruitSeul(MoteurDeRendu& moteur, CouleurBruit couleur)
{
    auto voix = std::make_shared<Voix>(IdentifiantSon{1}, std::make_unique<SourceBruit>(couleur, 1),
                                       Lisseur::auRepos(1.0f), EtatDerive(std::nullopt, 1, Sons::frequence));
    moteur.poster(Commande::seance(1.0, 0));
    moteur.poster(Commande::ajouter(voix, 0));
    return voix;
}

} // namespace Sons::Essai
