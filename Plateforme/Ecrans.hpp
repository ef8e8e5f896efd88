#pragma once

#include "Fondation/Geometrie.hpp"
#include "Fondation/Signal.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Plateforme {

/// One screen, in the application's screen points.
struct Ecran
{
    std::string nom;
    Fondation::Rectangle cadre;
    /// The frame less what the desktop keeps for itself (panels, docks) and less the band of the notch.
    Fondation::Rectangle cadreVisible;
    /// Height of the band at the top that content should avoid (the notch's height), 0 without a notch.
    double margeHaut = 0;
    /// The two areas of that band on either side of the notch; both absent without a notch.
    std::optional<Fondation::Rectangle> zoneHautGauche;
    std::optional<Fondation::Rectangle> zoneHautDroite;
    /// Frames per second of the display.
    double frequence = 60;

    /// The notch: what lies between the two top areas; absent without one.
    std::optional<Fondation::Rectangle> encoche() const;

    friend bool operator==(const Ecran&, const Ecran&) = default;
};

/// The screens of the desktop, the primary one first.
class Ecrans
{
public:
    virtual ~Ecrans() = default;

    virtual std::vector<Ecran> liste() const = 0;
    /// The first screen of the list, if any.
    std::optional<Ecran> principal() const;

    /// Emitted when a screen comes, goes or changes its geometry.
    Fondation::Signal<> changement;
};

/// Size of the virtual notch asked for by `ENCOCHE_VIRTUELLE`: "1" for 185 × 32, "LxH" (or "L×H") for that size
/// in points; absent for anything else (unset, empty, "0", a malformed or non-positive size).
std::optional<Fondation::Taille> lireEncocheVirtuelle(std::string_view valeur);

/// The screen with a notch of `taille` at the top centre of its frame (its left edge rounded to the nearest
/// point, halves up): the top inset, the two top areas and a visible frame that stops under the notch's band.
/// A notch wider or taller than the screen is not added.
Ecran avecEncoche(Ecran ecran, Fondation::Taille taille);

} // namespace Plateforme
