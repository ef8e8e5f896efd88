#include "tokens/RGB.hpp"

#include <cmath>

namespace Tokens {

namespace {

std::uint32_t octet(double canal)
{
    if (!std::isfinite(canal)) return 0;
    const double borne = canal < 0 ? 0.0 : (canal > 1 ? 1.0 : canal);
    return static_cast<std::uint32_t>(borne * 255); // truncated toward zero, as the palette tools do
}

} // namespace

RGB RGB::with(double alpha) const
{
    return RGB((octet(r) << 16) | (octet(g) << 8) | octet(b), alpha);
}

} // namespace Tokens
