#pragma once

namespace Sons {

/// One second-order filter section in transposed direct form II, in double precision.
///
/// The coefficients are already divided by a0. A section starts from zero state; `traiter` is called once per
/// sample and neither allocates nor calls the library, so it may run on the render thread.
struct Biquad
{
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
    double z1 = 0.0;
    double z2 = 0.0;

    /// Filters one sample and advances the state.
    double traiter(double x)
    {
        const double y = b0 * x + z1;
        z1 = z2 + (b1 * x - a1 * y);
        z2 = b2 * x - a2 * y;
        return y;
    }
};

} // namespace Sons
