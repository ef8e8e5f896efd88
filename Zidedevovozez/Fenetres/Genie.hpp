#pragma once

#include "Fondation/Geometrie.hpp"
#include "Zidedevovozez/Coeur/Preferences.hpp"
#include "Zidedevovozez/Fenetres/Bureau.hpp"
#include "Zidedevovozez/Mascotte/Mascotte.hpp"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Zidedevovozez {

class CalqueGenie;

/// Puts windows away into the notch and brings them back out of it with the genie pour: the window's picture
/// turns into a drop that flies between the window's place and the target (the wing beside the notch, or the
/// companion window), in an overlay of its own. The mascot answers: it jumps and ripples when a drop lands in
/// the notch and when one leaves it.
///
/// A pour needs a visible target, a picture of the window and a screen; without any of them (or when the
/// overlay would be empty) nothing is animated: the window is hidden (pour in) or shown (pour out) at once, and
/// the completion runs at once, within the call. A window has at most one pour at a time: a new pour of a window
/// first ends the one under way, whose completion runs then. A pour out keeps the window hidden until the drop
/// has arrived, then shows it (and gives it the keyboard when it takes it). Main thread only.
class Genie
{
public:
    using Fini = std::function<void()>;

    /// `mascotte` is the one shown in the wing and the companion window; `preferences` give the placement.
    Genie(const Bureau& bureau, const Preferences& preferences, Mascotte& mascotte);
    ~Genie();
    Genie(const Genie&) = delete;
    Genie& operator=(const Genie&) = delete;

    /// The companion window's frame while it is the target (shown, not in notch mode); the companion sets it.
    std::function<std::optional<Fondation::Rectangle>()> cadreCompagnon;

    /// Pours `fenetre` into the notch and hides it; `fini` runs once the drop has landed.
    void rentrer(QWidget& fenetre, Fini fini);
    /// Pours `fenetre` out of the notch and shows it; `fini` runs once it is shown.
    void sortir(QWidget& fenetre, Fini fini);

    /// Where the pours go: the part of the wing right of the notch in notch mode, else the companion window
    /// while it shows; none otherwise.
    std::optional<Fondation::Rectangle> cible() const;
    /// A picture of the window as it would be drawn now (also while hidden); none for an empty window.
    static std::optional<QImage> photographier(QWidget& fenetre);
    /// The window's frame in screen points.
    static Fondation::Rectangle cadreDe(const QWidget& fenetre);

    /// The pours under way, in the order they started.
    std::vector<std::shared_ptr<CalqueGenie>> calquesActifs() const;
    /// The pour under way for `fenetre`, if any.
    std::shared_ptr<CalqueGenie> calquePour(const QWidget& fenetre) const;

    /// The mascot's jump and ripple for a drop that lands or leaves.
    static constexpr double elanSaut = 200;
    static constexpr double amplitudeOndulation = 120;

private:
    struct EnCours
    {
        QPointer<QWidget> fenetre;
        std::shared_ptr<CalqueGenie> calque;
    };

    void effetMascotte();
    /// The screen a pour of a window at `cadre` happens on: the first one it overlaps, else the primary one.
    std::optional<Fondation::Rectangle> ecranPour(const Fondation::Rectangle& cadre) const;
    std::shared_ptr<CalqueGenie> lancer(QWidget& fenetre, QImage image, bool sortie, const Fondation::Rectangle& cible,
                                        const Fondation::Rectangle& ecran);
    /// Ends the pour under way for `fenetre`, if any.
    void interrompre(const QWidget& fenetre);
    void retirer(const std::shared_ptr<CalqueGenie>& calque);

    Bureau bureau_;
    const Preferences& preferences_;
    Mascotte& mascotte_;
    std::vector<EnCours> enCours_;
};

/// Shows `fenetre` in front, and activates it when it takes the keyboard.
void montrerAuPremierPlan(QWidget& fenetre);

} // namespace Zidedevovozez
