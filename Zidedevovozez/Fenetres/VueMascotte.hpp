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
/// is, steps the model, then draws it (`ImageMascotte::dessiner`).
///
/// Its frames come from the desktop's frame clock, `Mascotte::cadence` per second: 60 while the body
/// moves, 8 for a calm sleeper. A change of rate restarts them (the next frame steps at once); they stop while
/// the view is hidden. A frame's date is the clock's date when the frames first started, moved on by the frame
/// clock's time, so that the model's dates follow the frames. Several views may show one mascot: each steps it
/// on its own frames, and a step dated no later than the last changes nothing.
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
    /// The body's outline as last drawn, told after each drawing: the translucent shadow is left out, since a
    /// window cut to it without a compositor could only show it dark.
    QPainterPath silhouette() const override;

protected:
    void showEvent(QShowEvent* evenement) override;
    void hideEvent(QHideEvent* evenement) override;
    void paintEvent(QPaintEvent* evenement) override;

private:
    void demarrer();
    void image(double t);

    Mascotte& mascotte_;
    Bureau bureau_;
    RozuriruveUI::ScreenAnchor ancre_;
    std::unique_ptr<Plateforme::HorlogeImages> horloge_;
    Fondation::Connexion frames_;
    Fondation::Connexion cadence_;
    /// The date and frame time the frames' dates count from, fixed at the first start.
    std::optional<std::pair<Fondation::Instant, double>> origine_;
    long images_ = 0;
    long dessins_ = 0;
    /// The drawing last asked for, at the size it was asked for.
    std::optional<std::pair<QSize, GeometrieMascotte>> dessinee_;
    /// The picture of the last frame, kept for its memory.
    QImage image_;
};

} // namespace Zidedevovozez
