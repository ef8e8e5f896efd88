#pragma once

#include "Zidedevovozez/Mascotte/Mascotte.hpp"

#include <QPainterPath>
#include <QWidget>

class QPainter;

namespace Zidedevovozez {

struct GeometrieMascotte;

/// A still picture of a mascot: draws the model as it stands, without stepping it.
class ImageMascotte : public QWidget
{
public:
    /// `mascotte` must outlive the view.
    explicit ImageMascotte(const Mascotte& mascotte, QWidget* parent = nullptr);

    /// The one drawing of the mascot, shared by every view of it, into `peintre` over a view of `taille` points
    /// (see `GeometrieMascotte`): the shadow, the body's three-colour gradient from its top-left corner to its
    /// bottom-right one with a white highlight kept inside the body, then the two pill eyes. The same as
    /// `dessinerCorps` then `dessinerYeux` with the drawing's geometry.
    static void dessiner(const Mascotte& mascotte, QPainter& peintre, QSizeF taille);
    /// The first layers of the drawing: the shadow and the body.
    static void dessinerCorps(const GeometrieMascotte& geometrie, QPainter& peintre);
    /// The last layer of the drawing: the eyes, over the body.
    static void dessinerYeux(const GeometrieMascotte& geometrie, QPainter& peintre);
    /// The body's outline in a drawing.
    static QPainterPath contour(const GeometrieMascotte& geometrie);

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    const Mascotte& mascotte_;
};

} // namespace Zidedevovozez
