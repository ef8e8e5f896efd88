#pragma once

#include "Fondation/Geometrie.hpp"
#include "Fondation/Planificateur.hpp"
#include "Fondation/Signal.hpp"

#include <QPainterPath>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <string_view>
#include <vector>

namespace Zidedevovozez {

/// The one recipe of the application's floating windows: frameless, with a clear background and no shadow, on
/// every workspace, kept at a level above the ordinary windows, never an entry of the desktop's taskbar or pager.
///
/// A panel that never takes the keyboard never activates the application nor takes the focus. Over everything
/// (`Plan::dessus`: the wing, the breathing card, the pours' overlays, the virtual notch), it is a tool-tip
/// window, override-redirect on X11, above the desktop's bars and their menus. Among the windows
/// (`Plan::flottant`: the companion window, which stays on screen), it is a dock: the window manager keeps it with
/// the desktop's bars, above the ordinary windows, and menus, notifications and the bars' popups come over it; it
/// has no taskbar entry. A panel that takes the keyboard (the session panel, the notebook) is a tool window that stays
/// on top, managed by the window manager so that it can be activated; it tells its owner when it loses the keyboard
/// (`quandPerdClavier`) and when the user presses Escape (`quandEchap`; without it Escape does nothing).
///
/// Qt knows no window levels: the panels keep theirs in one stack. Each time a panel is shown, every visible
/// panel is raised again by level (3 floating, 26 above the menu bar, 27 above that), the most recently shown
/// last within one level, so a higher level always ends on top. Main thread only.
class PanneauFlottant : public QWidget
{
public:
    /// The levels: floating (the companion window, the breathing card, the notebook), one above the menu bar
    /// (the wing, the session panel), two above it (the pours' overlays), and the notch of a screen that has
    /// none, drawn above everything as the hardware would be.
    static constexpr int niveauFlottant = 3;
    static constexpr int niveauBarre = 26;
    static constexpr int niveauCalque = 27;
    static constexpr int niveauEncoche = 28;

    /// Where a panel that never takes the keyboard stands among the desktop's windows.
    enum class Plan
    {
        /// Over everything, the desktop's bars and menus included.
        dessus,
        /// Above the ordinary windows, under the menus, the notifications and the bars' popups.
        flottant,
    };

    /// `identifiant` names the window ("encoche", "fenetre"…; the sweeps look windows up by it). The panel is
    /// listed among the application's windows under `role`, or under its identifier when no role is given.
    /// `plan` only tells for a panel that never takes the keyboard.
    PanneauFlottant(bool prendClavier, int niveau, const QString& identifiant = {}, std::string_view role = {},
                    Plan plan = Plan::dessus);
    ~PanneauFlottant() override;

    /// Whether the panel may take the keyboard.
    bool prendClavier() const { return prendClavier_; }
    int niveau() const { return niveau_; }
    Plan plan() const { return plan_; }
    QString identifiant() const { return objectName(); }

    /// Called each time the panel stops being the active window, after Qt has done its part.
    std::function<void()> quandPerdClavier;
    /// Called when Escape reaches the panel.
    std::function<void()> quandEchap;

    /// Lets the clicks through to what lies below (the window is then transparent to input), or takes them.
    void ignorerSouris(bool ignorer);
    bool ignoreSouris() const { return ignoreSouris_; }

    /// Without a compositor, cuts the window to `forme` (in its own coordinates), so that its clear parts show what
    /// lies below instead of black; with one, the window keeps its whole rectangle and its smooth edges.
    void decouper(const QPainterPath& forme);
    /// The same, to what `contenu` (one of its widgets) draws (`RozuriruveUI::silhouetteDe`), now and again at
    /// each change of the content's outline, place or size, until another content is given (none: no more).
    void decouperSelon(QWidget* contenu);

    /// Sets the frame, in screen points (rounded to whole pixels only when it reaches Qt), and remembers it. Where a
    /// window manager takes the window in its frame and puts it where it was asked, the window knows that place
    /// from its first exposure on, whatever order the manager's and Qt's events came in.
    void placer(const Fondation::Rectangle& cadre);
    /// The frame last set by `placer`, or the window's geometry when it was moved otherwise.
    Fondation::Rectangle cadre() const;

    /// The visible panels in the order they are raised, the topmost last.
    static std::vector<PanneauFlottant*> pile();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;
    void moveEvent(QMoveEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;

private:
    /// Raises every visible panel again in level order.
    static void relever();
    void recouper();
    /// When Qt believes the window elsewhere than where it was put and the X server has it there, tells Qt again.
    void reprendrePlace();

    bool prendClavier_;
    int niveau_;
    Plan plan_;
    bool ignoreSouris_ = false;
    bool actif_ = false;
    long ordre_ = 0;
    /// The frame given by `placer`, while the window stands where it put it.
    Fondation::Rectangle cadre_;
    bool cadreConnu_ = false;
    QRect geometriePlacee_;
    /// From a showing to the window's first exposure, when its place is checked against the server's.
    bool placeAVerifier_ = false;
    /// The content the window is cut to, and its outline's changes.
    QPointer<QWidget> contenuDecoupe_;
    Fondation::Connexion silhouette_;
};

/// 0.05 s from now, gives the keyboard to the first editable text field of `panneau` (a line edit or a text
/// editor, enabled and not read-only), looking depth first, a widget before its children and children in their
/// order, and activates the panel. Nothing when the panel is gone by then or has no such field.
void donnerLeClavier(QWidget& panneau, Fondation::Planificateur& planificateur);

/// The delay of `donnerLeClavier`, seconds.
inline constexpr double delaiClavier = 0.05;

} // namespace Zidedevovozez
