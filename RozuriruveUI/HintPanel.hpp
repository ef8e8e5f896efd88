#pragma once

#include "Fondation/Geometrie.hpp"
#include "Plateforme/Apparence.hpp"
#include "Plateforme/Ecrans.hpp"
#include "Plateforme/HorlogeImages.hpp"
#include "RozuriruveUI/Animated.hpp"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace RozuriruveUI {

/// The one floating surface that shows hint bubbles, so that a bubble can reach outside its control's window and
/// is never clipped. Borderless, transparent, click-through, never activates (a tool-tip window); it follows the
/// window of the control it was shown for, hides when the application goes inactive, and fades in over 0.12 s
/// (at once under reduced motion). Where no compositor runs, the window is cut to the outline of what it shows
/// (`Silhouette`), so that the bubble's corners show the desktop rather than black.
///
/// At most one owner at a time: a show by another owner restarts the fade; a hide only works for the owner of
/// the bubble shown, so a control that was not the last to show cannot hide another's bubble. Owners are compared
/// by identity, never dereferenced. Main thread only.
class HintPanel : public QObject
{
public:
    struct Services
    {
        Plateforme::Ecrans& ecrans;
        Plateforme::Apparence& apparence;
        Plateforme::HorlogeImages& horloge;
    };

    explicit HintPanel(Services services);
    ~HintPanel() override;

    /// The application's panel, created on first use on the desktop's screens, appearance and frame clock.
    static HintPanel& shared();

    /// Shows `contenu` next to the control at `near` (screen points), above it unless `preferBelow` (each when
    /// there is room), centred on it and kept 8 points inside the visible frame of the screen: the screen of
    /// `window` (the control's window), else the first screen meeting `near`, else the primary one. With a
    /// `window`, the panel moves with it; without one, it follows no window.
    void show(std::unique_ptr<QWidget> contenu, Fondation::Rectangle near, bool preferBelow, const void* owner,
              QWidget* window);
    /// Hides the bubble at once, only when it was shown for `owner`.
    void hide(const void* owner);

    /// Where a bubble of `size` goes for a control at `near` in the visible frame `visible`, rounded to whole
    /// points: 8 points above (or below) the control, centred on it, then kept 8 points inside the frame, the left
    /// and bottom edges first, so that the right and top edges win for a bubble larger than the room.
    static Fondation::Rectangle frame(Fondation::Taille size, Fondation::Rectangle near, bool preferBelow,
                                      Fondation::Rectangle visible);
    /// The visible frame used for `near`: that of the screen named `ecranDeLaFenetre` when it is listed, else of
    /// the first screen whose frame meets `near`, else of the first screen; (0, 0, 1440, 900) without screens.
    static Fondation::Rectangle cadreVisible(const std::vector<Plateforme::Ecran>& ecrans, Fondation::Rectangle near,
                                             const std::optional<std::string>& ecranDeLaFenetre);

    /// What is shown, for the kit's tests and pictures.
    QWidget& panneau() { return *panneau_; }
    bool estVisible() const { return panneau_->isVisible(); }
    const void* owner() const { return owner_; }
    QWidget* fenetreSuivie() const { return parent_.data(); }
    double alpha() const { return alpha_.valeur(); }
    /// The frame last given to the panel, in screen points.
    Fondation::Rectangle cadre() const { return cadre_; }

    static constexpr double ecart = 8;
    static constexpr double dureeFondu = 0.12;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void suivre(QWidget* fenetre);
    void cacher();

    Services services_;
    std::unique_ptr<QWidget> panneau_;
    QPointer<QWidget> contenu_;
    const void* owner_ = nullptr;
    QPointer<QWidget> parent_;
    QPoint positionParent_;
    Fondation::Rectangle cadre_;
    Animated<double> alpha_;
};

} // namespace RozuriruveUI
