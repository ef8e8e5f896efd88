#pragma once

#include "Fondation/Instant.hpp"
#include "Fondation/Signal.hpp"
#include "Plateforme/HorlogeImages.hpp"
#include "RozuriruveUI/ScreenAnchor.hpp"
#include "RozuriruveUI/Silhouette.hpp"
#include "Zidedevovozez/Fenetres/Bureau.hpp"
#include "Zidedevovozez/Fenetres/GeometrieMascotte.hpp"
#include "Zidedevovozez/Mascotte/Mascotte.hpp"

#include <QImage>
#include <QWidget>
#include <memory>
#include <optional>

namespace Zidedevovozez {

/// The living mascot, at whatever size its caller frames it: at each of its frames it reads where the pointer
/// is (when the mascot's gaze follows it), steps the model, then draws it (`ImageMascotte::dessiner`).
///
/// Its frames come from a frame clock of its own at `Mascotte::cadence` per second: 60 while the body moves, 8
/// for a calm sleeper. A change of rate restarts them (the next frame steps at once); they stop while the view is
/// hidden. A frame's date is the clock's date when the frames first started, moved on by the frame clock's time,
/// so that the model's dates follow the frames. Several views may show one mascot: each steps it on its own
/// frames, and a step dated no later than the last changes nothing.
///
/// Frames are made only while something one can see changes: when a step finds the mascot at rest
/// (`Mascotte::prochainChangement`), the frames stop until the change it announces falls due (a one-shot timer),
/// until the mascot is asked something (`Mascotte::sollicitation`), until the pointer moves while the gaze follows
/// it, or until the reduced-motion setting changes. While shown, it tells the mascot how finely it shows it
/// (`Mascotte::montreeA`).
///
/// A frame whose drawing would look the same as the last one drawn draws nothing: within 0.05 points, or, for a
/// calm sleeper whose body glides to its sag, within half a pixel, until the frame where it comes to rest.
///
/// A frame draws only what changed, over pictures kept until they change: what lies under the view (the
/// window's other widgets, drawn once through `QWidget::render`) and the shadow with the body. A blink or a glance
/// paints the eyes' rectangle alone, with the view taken as opaque for it, so that Qt paints nothing under it
/// again and sends that rectangle alone to the display. Whatever else paints the view (the window exposed, a
/// widget under it repainted, a capture) is drawn as any translucent widget is, over what Qt painted under it,
/// and makes the picture of what lies under be drawn again before the next frame.
class VueMascotte : public QWidget, public RozuriruveUI::Silhouette
{
public:
    /// `mascotte` must outlive the view.
    VueMascotte(Mascotte& mascotte, const Bureau& bureau, QWidget* parent = nullptr);
    ~VueMascotte() override;

    /// Where the view is on screen.
    const RozuriruveUI::ScreenAnchor& ancre() const { return ancre_; }
    /// The pointer as seen from the mascot now (none when the view is not on screen).
    std::optional<V2> curseur() const;
    /// Frames on which the model was stepped since the view was made.
    long nombreDImages() const { return images_; }
    /// Frames after which the view was drawn again (a frame whose drawing would look the same as the last one,
    /// a sleeper's often, asks for no drawing).
    long nombreDeDessins() const { return dessins_; }
    /// Whether it listens to the frame clock now.
    bool anime() const { return frames_.estConnectee(); }
    /// Whether, shown, it waits with its frames stopped for the mascot's next change.
    bool enAttente() const { return isVisible() && !anime(); }
    /// The body's outline as last drawn, told after each drawing: the translucent shadow is left out, since a
    /// window cut to it without a compositor could only show it dark.
    QPainterPath silhouette() const override;

    /// Frames whose change was painted over the kept picture of what lies under the view, Qt painting nothing
    /// under it.
    long nombreDeDessinsSurFond() const { return dessinsSurFond_; }
    /// Times what lies under the view was drawn again into its kept picture.
    long nombreDeFonds() const { return fonds_; }
    /// Times the shadow and the body were drawn again into their kept picture.
    long nombreDeCorps() const { return corpsDessines_; }

protected:
    void showEvent(QShowEvent* evenement) override;
    void hideEvent(QHideEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;
    void moveEvent(QMoveEvent* evenement) override;
    void paintEvent(QPaintEvent* evenement) override;

private:
    /// Starts the frames (again) at the mascot's rate.
    void demarrer();
    /// Stops the frames: the mascot, stepped at `date`, shows no change before `echeance`.
    void attendre(Fondation::Instant echeance, Fondation::Instant date);
    void arreter();
    /// Follows the pointer's movements while the mascot's gaze follows it.
    void suivreLePointeur();
    void image(double t);
    /// Tells the mascot how finely the view shows it, or that it no longer does.
    void direFinesse();
    /// Makes `image_` show `g` over `zone` (view points): the kept shadow and body, redrawn first unless they
    /// show the body of `g` within `tolerance` points, then the eyes.
    void composer(const QRect& zone, const GeometrieMascotte& g, double tolerance);
    /// Paints `zone` of the view now: over the kept picture of what lies under it when it can be had, else over
    /// what Qt paints again under it.
    void peindre(const QRect& zone);
    /// Whether the kept picture of what lies under the view is the one of its place, size and pixel ratio now.
    bool fondAJour() const;
    /// Draws again what lies under the view; false when it cannot (no backing store yet).
    bool peindreFond();

    Mascotte& mascotte_;
    Bureau bureau_;
    RozuriruveUI::ScreenAnchor ancre_;
    std::unique_ptr<Plateforme::HorlogeImages> horloge_;
    Fondation::Connexion frames_;
    Fondation::Connexion cadence_;
    Fondation::Connexion sollicitation_;
    Fondation::Connexion reduction_;
    /// While waiting, the due change's timer.
    Fondation::Tache echeance_;
    /// The pointer's movements, while the gaze follows it.
    Fondation::Connexion pointeur_;
    /// The date and frame time the frames' dates count from, fixed at the first start.
    std::optional<std::pair<Fondation::Instant, double>> origine_;
    long images_ = 0;
    long dessins_ = 0;
    long dessinsSurFond_ = 0;
    long fonds_ = 0;
    long corpsDessines_ = 0;
    /// The drawing last asked for, at the size it was asked for.
    std::optional<std::pair<QSize, GeometrieMascotte>> dessinee_;
    /// The outline last told by `changementSilhouette`, at the size it was drawn at.
    std::optional<std::pair<QSize, GeometrieMascotte>> silhouetteDite_;
    /// The mascot as drawn: the shadow and body of `corpsDe_`, and over them the eyes of the drawing (device pixels
    /// at the view's pixel ratio, transparent around).
    QImage corps_;
    std::optional<GeometrieMascotte> corpsDe_;
    QImage image_;
    /// What lies under the view, in the window's backing store's pixel format, drawn at `origineFond_` in the
    /// window; valid until something else paints the view.
    QImage fond_;
    QPoint origineFond_;
    bool fondValide_ = false;
    /// The pixels per unit last told to the mascot.
    std::optional<double> finesseDite_;
    /// While the view paints its own frame, while it paints it over `fond_`, and while the window draws what lies
    /// under it (the view then draws nothing).
    bool propre_ = false;
    /// The zone the view asked to paint, while it paints its own frame.
    QRect zonePeinte_;
    bool surFond_ = false;
    bool dessousSeul_ = false;
};

} // namespace Zidedevovozez
