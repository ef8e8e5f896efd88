#pragma once

#include "Fondation/Signal.hpp"
#include "Zidedevovozez/Coeur/Preferences.hpp"
#include "Zidedevovozez/Fenetres/Bureau.hpp"

#include <memory>

namespace Zidedevovozez {

class PanneauFlottant;

/// The notch of a screen that has none, for the virtual notch the screens were given (`ENCOCHE_VIRTUELLE`): a
/// black panel, its lower corners rounded by 8 points, over the notch's rectangle, above every other window and
/// transparent to the pointer, shown while notch mode holds. It follows the placement setting and the screens.
/// Main thread only.
class EncocheVirtuelle
{
public:
    EncocheVirtuelle(const Bureau& bureau, const Preferences& preferences);
    ~EncocheVirtuelle();

    /// Shows or hides the notch for the current mode and screens (also done at each change of them).
    void actualiser();

    PanneauFlottant& panneau() { return *panneau_; }

    static constexpr double rayon = 8;

private:
    Bureau bureau_;
    const Preferences& preferences_;
    std::unique_ptr<PanneauFlottant> panneau_;
    Fondation::Connexion ecrans_;
    Fondation::Connexion emplacement_;
};

} // namespace Zidedevovozez
