#pragma once

#include <QColor>
#include <QImage>

class QPainter;
class QPainterPath;

namespace RozuriruveUI {

/// Blurs `image` in place as a Gaussian of standard deviation `sigma` pixels would, with three box passes each
/// way (the usual close approximation), keeping transparency: pixels are blurred premultiplied, so a shape fades
/// into clear without darkening. The image is converted to premultiplied ARGB32 if it is not. A sigma below half
/// a pixel leaves it as it is.
void flouGaussien(QImage& image, double sigma);

/// Paints `forme` filled with `couleur` and blurred as a Gaussian of `sigma` points would blur it (a soft shadow, a
/// cloud), past the shape by three deviations. The blur is made on a picture of at most the painter's pixels, and
/// coarser for wide blurs (a pixel per sixth of a deviation), which looks the same once smoothly scaled up.
void peindreFlou(QPainter& peintre, const QPainterPath& forme, const QColor& couleur, double sigma);

/// The widths of the three boxes whose succession approaches a Gaussian of `sigma`.
void largeursDesBoites(double sigma, int largeurs[3]);

} // namespace RozuriruveUI
