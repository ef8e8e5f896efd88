#pragma once

#include "Fondation/Geometrie.hpp"
#include "Fondation/Instant.hpp"
#include "Fondation/Planificateur.hpp"
#include "Fondation/Vie.hpp"
#include "Zidedevovozez/Coeur/PanneauSeance.hpp"
#include "Zidedevovozez/Fenetres/Bureau.hpp"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QVBoxLayout;
class QWidget;

namespace Zidedevovozez {

class Genie;
class PanneauFlottant;

/// The floating session panel: the window that holds the main panel's content when it is opened from the wing.
/// It hangs 4 points under the wing, pours out of the notch when it opens and back in when it closes, follows
/// its content's height (growing at once, shrinking after 0.9 s unless another size comes first), takes the
/// keyboard, and closes when it loses it or on Escape. Always dark.
///
/// Its content is made afresh at each opening by the factory the application gives (the main panel's content,
/// with the largest height its scrolling part may take and the corner radius of its outline); it reports its
/// ideal size, padded by 8 points, whenever its layout changes. Only the content shows: where no compositor runs,
/// the window is cut to the content's outline, its padding left out.
///
/// Also the two sweeps that pour the application's windows into the notch, since both close this panel the same
/// way. Every continuation runs once, later, on the main thread (never inside the call). Main thread only.
class PanneauSeanceQt final : public PanneauSeance, private QObject
{
public:
    /// Makes the panel's content for a height cap and a corner radius.
    using FabriqueContenu = std::function<std::unique_ptr<QWidget>(double hauteurMax, double arrondi)>;

    /// `genie` pours the panel; it must outlive the panel's owner.
    PanneauSeanceQt(const Bureau& bureau, Genie& genie, FabriqueContenu fabrique);
    ~PanneauSeanceQt() override;

    // -- The panel ---------------------------------------------------------------------------------------------

    /// The panel is shown, or pouring out of the notch.
    bool visible() const override;
    /// Makes the content afresh and opens the panel: measured, placed under the wing, poured out of the notch,
    /// then given the keyboard in its first text field. Parked off screen and shown at once in capture mode.
    void ouvrir() override;
    /// Pours the open panel into the notch; nothing when it is not open.
    void fermer() override;
    /// The same, then runs `puis` once the pour has landed (at the next turn when it is not open).
    void fermer(Suite puis) override;

    /// Records a size reported by the content and resizes the panel: at once when it grows, keeps its height or
    /// opens; 0.9 s later when it shrinks, unless another size came meanwhile. Sizes without area are ignored.
    void ajuster(Fondation::Taille taille);

    /// Capture mode: the panel is parked at (-20000, -20000) and shown at once, without a pour.
    bool horsEcran = false;
    /// When the panel was last closed (the distant past at first).
    Fondation::Instant fermeLe() const { return fermeLe_; }
    /// The last size the content reported; zero before it has.
    Fondation::Taille taille() const { return taille_; }
    PanneauFlottant* panneau() const { return panneau_.get(); }
    QWidget* contenu() const { return contenu_.data(); }

    // -- The sweeps --------------------------------------------------------------------------------------------

    /// Pours every visible window named "panneau…" (the main panel) into the notch and closes this panel; runs
    /// `puis` a short delay after the last has landed.
    void rentrerPanneaux(Suite puis);
    /// Pours every visible window with a title bar into the notch and closes this panel; runs `puis` at the turn
    /// after the last has landed.
    void rentrerFenetresTitrees(Suite puis);

    // -- Rules -------------------------------------------------------------------------------------------------

    /// The largest height of the content's scrolling part: 0.7 of the first screen's visible height less 170,
    /// at least 240; 390 without screens.
    static double hauteurMax(const std::vector<Plateforme::Ecran>& ecrans);
    /// The panel's frame for a content of `taille`: off screen in capture mode; under the wing (4 points below
    /// it, centred on it, kept 8 points inside the first screen's frame, the right edge winning) when there is a
    /// wing; without one, the same way under the top of the first screen's visible frame and inside its sides, so
    /// that it stays on the screen and grows and shrinks at its foot; with no screen, where it stands (`origine`,
    /// its bottom-left corner), resized.
    static Fondation::Rectangle cadre(Fondation::Taille taille, const std::vector<Plateforme::Ecran>& ecrans,
                                      bool horsEcran, Fondation::Point origine);

    static constexpr Fondation::Taille taillePremiere{416, 300};
    static constexpr double arrondi = 26;
    static constexpr double marge = 8;
    static constexpr double delaiRetrecissement = 0.9;
    /// Turns of the main loop the opening waits for the content's layout, at most, after the first.
    static constexpr int toursDeMiseEnPage = 8;

private:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void placer(Fondation::Taille taille);
    void attendreMiseEnPage(int tours, std::function<void()> puis);
    void forcerMiseEnPage();
    /// Takes the content out of the panel and deletes it at the next turn of the loop.
    void retirerContenu();
    /// The content's ideal size with its padding.
    Fondation::Taille mesure() const;
    /// Closes the panel if open, running `fini` when that is done (within the call when there is nothing to
    /// close or nothing to animate).
    void fermerPuis(std::function<void()> fini);
    void rentrer(const std::function<bool(const QWidget&)>& candidate, std::function<void()> fin);

    Bureau bureau_;
    Genie& genie_;
    FabriqueContenu fabrique_;
    std::unique_ptr<PanneauFlottant> panneau_;
    QVBoxLayout* disposition_ = nullptr;
    QPointer<QWidget> contenu_;
    Fondation::Instant fermeLe_;
    Fondation::Taille taille_;
    Fondation::Taille derniereMesure_;
    bool ouverture_ = false;
    Fondation::Tache retrecir_;
    Fondation::Vie vie_;
};

} // namespace Zidedevovozez
