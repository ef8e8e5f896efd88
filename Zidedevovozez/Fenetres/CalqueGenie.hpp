#pragma once

#include "Fondation/Geometrie.hpp"
#include "Fondation/Signal.hpp"
#include "Zidedevovozez/Fenetres/Bureau.hpp"
#include "Zidedevovozez/Fenetres/SuiviImages.hpp"

#include <QImage>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace Zidedevovozez {

class PanneauFlottant;
class VueGenieQt;

/// One running genie pour: a click-through overlay at the pours' level over the part of the screen the drop
/// crosses, showing the drop frame by frame from the timeline computed when the pour is made.
///
/// It ends when its time is up on the frame clock or, failing frames, when a safety timer fires `duree` + 0.5 s
/// after the start; `terminer` runs once whichever comes first: it stops the frames, hides the overlay and runs
/// the completion. Under "MESURE_GENIE", a pour ended by its frames writes one timing line. Main thread only.
class CalqueGenie : public std::enable_shared_from_this<CalqueGenie>
{
public:
    /// A pour of `image` out of the target (`sortie`) or into it, between `fenetre` and `cible` on the screen
    /// `ecran`, the drop keeping below `encoche` when there is one (all in screen points). The overlay covers
    /// `cadre(fenetre, cible, ecran)`, rounded outward to whole points; the timeline is computed now (also under
    /// reduce motion, where only the picture's fade is drawn).
    CalqueGenie(const Bureau& bureau, QImage image, bool sortie, bool reduire, const Fondation::Rectangle& fenetre,
                const Fondation::Rectangle& cible, const Fondation::Rectangle& ecran,
                const std::optional<Fondation::Rectangle>& encoche);
    ~CalqueGenie();
    CalqueGenie(const CalqueGenie&) = delete;
    CalqueGenie& operator=(const CalqueGenie&) = delete;

    /// The overlay's frame for a pour: the window and the target together with the room the drop swings through
    /// below and right of the target (60 × 190 from the target's middle, down), grown by 40 + 0.35 of the
    /// window's width on the left and right and 40 + 0.35 of its height above and below, cut to the screen.
    /// Empty when the window lies wholly off that screen.
    static Fondation::Rectangle cadre(const Fondation::Rectangle& fenetre, const Fondation::Rectangle& cible,
                                      const Fondation::Rectangle& ecran);
    /// The lengths of a pour out and in, and the safety timer's margin, seconds.
    static constexpr double dureeSortie = 0.85;
    static constexpr double dureeRentree = 0.36;
    static constexpr double margeSecurite = 0.5;

    /// Shows the overlay with the first state in place, then hides `aCacher` (a pour in: the picture covers the
    /// window before it goes), and starts the frames and the safety timer. `fini` runs once, at the end.
    void demarrer(std::function<void()> fini, QWidget* aCacher = nullptr);
    /// Ends the pour and runs the completion; nothing the second time.
    void terminer();

    bool sortie() const { return sortie_; }
    bool termine() const { return termine_; }
    double duree() const { return duree_; }
    PanneauFlottant& panneau() { return *panneau_; }
    VueGenieQt& vue() { return *vue_; }
    /// The overlay's frame, rounded outward, in screen points.
    const Fondation::Rectangle& cadreCalque() const { return cadre_; }

private:
    void image(double t);

    Bureau bureau_;
    bool sortie_;
    double duree_;
    Fondation::Rectangle cadre_;
    std::unique_ptr<PanneauFlottant> panneau_;
    VueGenieQt* vue_;
    Fondation::Connexion lien_;
    double debut_ = 0;
    std::function<void()> fini_;
    bool termine_ = false;
    SuiviImages suivi_;
};

} // namespace Zidedevovozez
