#pragma once

#include "Zidedevovozez/Mascotte/VueGenie.hpp"

#include <QImage>
#include <QWidget>

class QPainter;

namespace Zidedevovozez {

/// The genie pour's drop, drawn with QPainter: the timeline's state for `temps`, its outline clipping the
/// window's picture (stretched along the motion) and the jelly gradient over it, the whole at the state's
/// opacity. Under reduce motion, the picture alone fades in place (in for a pour out, out for a pour in).
///
/// The model's coordinates are the view's with y pointing up; the picture always stands upright.
class VueGenieQt : public QWidget
{
public:
    /// `modele` with its timeline computed; `image` the window's picture (may be null: the jelly and the
    /// opacity still animate).
    VueGenieQt(VueGenie modele, QImage image, bool reduire, QWidget* parent = nullptr);

    const VueGenie& modele() const { return modele_; }
    const QImage& image() const { return image_; }
    bool reduire() const { return reduire_; }

    /// Seconds since the pour's start; 0 at first.
    double temps() const { return temps_; }
    void setTemps(double temps);

    /// The one drawing of a pour at `temps` into `peintre`, over a view `hauteur` points high. Draws nothing
    /// when the timeline is empty.
    static void dessiner(QPainter& peintre, const VueGenie& modele, const QImage& image, bool reduire, double temps,
                         double hauteur);

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    VueGenie modele_;
    QImage image_;
    bool reduire_;
    double temps_ = 0;
};

} // namespace Zidedevovozez
