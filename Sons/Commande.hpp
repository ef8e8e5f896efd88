#pragma once

#include "Sons/Derive.hpp"
#include "Sons/IdentifiantSon.hpp"
#include "Sons/Voix.hpp"

#include <memory>
#include <optional>
#include <variant>

namespace Sons {

/// One change sent from the main thread to the render engine. A fixed-size value (the largest payload is an
/// identifier and an optional `Derive`), so arrays of commands never allocate per element.
struct Commande
{
    /// Add the voice and fade it in over `fondu` seconds.
    struct Ajouter
    {
        std::shared_ptr<Voix> voix;
        double fondu = 0;
    };
    /// Fade every voice with that identifier out and mark it leaving.
    struct Retirer
    {
        IdentifiantSon id;
        double fondu = 0;
    };
    /// Set the target of that voice's volume (already 0...1).
    struct Volume
    {
        IdentifiantSon id;
        float volume = 0;
    };
    /// Replace that voice's drift settings and start a new glide.
    struct ReglageDerive
    {
        IdentifiantSon id;
        std::optional<Derive> reglage;
    };
    /// Set the target of the general volume (already 0...1).
    struct VolumeGeneral
    {
        float volume = 0;
    };
    /// Fade the session gain to `niveau` (clamped to 0...1).
    struct Seance
    {
        double niveau = 0;
        double fondu = 0;
    };
    /// Fade the pause gain to 0 when paused, to 1 when not.
    struct Pause
    {
        bool enPause = false;
        double fondu = 0;
    };

    std::variant<Ajouter, Retirer, Volume, ReglageDerive, VolumeGeneral, Seance, Pause> cas;

    static Commande ajouter(std::shared_ptr<Voix> voix, double fondu) { return {Ajouter{std::move(voix), fondu}}; }
    static Commande retirer(IdentifiantSon id, double fondu) { return {Retirer{id, fondu}}; }
    static Commande volume(IdentifiantSon id, float volume) { return {Volume{id, volume}}; }
    static Commande derive(IdentifiantSon id, std::optional<Derive> reglage) { return {ReglageDerive{id, reglage}}; }
    static Commande volumeGeneral(float volume) { return {VolumeGeneral{volume}}; }
    static Commande seance(double niveau, double fondu) { return {Seance{niveau, fondu}}; }
    static Commande pause(bool enPause, double fondu) { return {Pause{enPause, fondu}}; }
};

} // namespace Sons
