#pragma once

#include "Zidedevovozez/Mascotte/VueGenie.hpp"

#include <QImage>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRectF>
#include <QTransform>

class QPainter;

namespace Zidedevovozez {

/// The genie pour's drop as a stack of plain layers rather than one drawing: a container that carries the whole
/// drop's opacity, a mask cut to the drop's outline, the window's picture placed by a transform (upright,
/// stretched along the motion) and the jelly's gradient over it. `poser` lays the stack out for a time of the
/// timeline; `composer` flattens the picture and the jelly, cuts them to the mask and lays the result down at
/// the container's opacity. It draws what `VueGenieQt::dessiner` draws, by another road: a view that keeps its
/// layers between frames only poses them again.
///
/// Coordinates are the view's points with y up, as in the timeline; the compositor turns them into the painter's
/// (y down) with the view's height.
struct CalquesGenie
{
    struct Conteneur
    {
        /// Opacity of the whole drop, 0 to 1.
        double opacite = 0;
    };
    struct Masque
    {
        /// The drop's outline; none under reduce motion, where the picture only fades in place.
        QPainterPath contour;
        bool actif = false;
    };
    struct CalqueImage
    {
        /// From the picture's unit square (its top row at y = 0, y down) to the view.
        QTransform transformation;
        double opacite = 1;
        bool visible = false;
    };
    struct CalqueGelee
    {
        /// The filled rectangle and its gradient, in the view.
        QRectF rect;
        QLinearGradient degrade;
        double opacite = 0;
        bool visible = false;
    };

    Conteneur conteneur;
    Masque masque;
    CalqueImage calqueImage;
    CalqueGelee calqueGelee;
    /// The view's height, points.
    double hauteur = 0;

    /// Lays the layers out for `temps` seconds into the pour of `modele` (its timeline computed), over a view
    /// `hauteurVue` points high, with a picture layer when `avecImage`. Everything off when the timeline is
    /// empty.
    void poser(const VueGenie& modele, bool avecImage, bool reduire, double temps, double hauteurVue);

    /// Draws the stack into `peintre` (whose coordinates are the view's, y down) with `image` as the picture.
    void composer(QPainter& peintre, const QImage& image) const;
};

} // namespace Zidedevovozez
