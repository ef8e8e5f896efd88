#pragma once

#include <QImage>

namespace RozuriruveUI {

/// Blurs `image` in place as a Gaussian of standard deviation `sigma` pixels would, with three box passes each
/// way (the usual close approximation), keeping transparency: pixels are blurred premultiplied, so a shape fades
/// into clear without darkening. The image is converted to premultiplied ARGB32 if it is not. A sigma below half
/// a pixel leaves it as it is.
void flouGaussien(QImage& image, double sigma);

/// The widths of the three boxes whose succession approaches a Gaussian of `sigma`.
void largeursDesBoites(double sigma, int largeurs[3]);

} // namespace RozuriruveUI
