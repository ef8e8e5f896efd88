#pragma once

namespace Zidedevovozez {

/// The smoothstep x²(3 − 2x) of an x already brought within 0…1: 0 and 1 at the ends, flat at both.
constexpr double lisser(double x)
{
    return x * x * (3 - 2 * x);
}

} // namespace Zidedevovozez
