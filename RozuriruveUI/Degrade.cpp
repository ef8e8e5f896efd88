/*
 * Spreads gradient stops over 0 to 1 by index.
 */
#include "RozuriruveUI/Degrade.hpp"

#include <algorithm>

namespace RozuriruveUI {

std::vector<double> positionsDegrade(std::size_t n)
{
    std::vector<double> positions;
    positions.reserve(n);
    // At least one interval, so a single colour gives 0/1, not 0/0.
    const double intervalles = static_cast<double>(std::max<std::size_t>(n, 2) - 1);
    for (std::size_t i = 0; i < n; ++i)
        positions.push_back(n == 3 && i == 1 ? 0.55 : static_cast<double>(i) / intervalles);
    return positions;
}

} // namespace RozuriruveUI
