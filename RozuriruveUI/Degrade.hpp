#pragma once

#include <cstddef>
#include <vector>

namespace RozuriruveUI {

/// Where the stops of a diagonal gradient of `n` colours sit, in order: the first at 0, the last at 1, evenly
/// between, except that three colours put the middle one at 0.55 (a little past the middle, as the skies are
/// drawn). One colour has one stop, at 0; none has none.
std::vector<double> positionsDegrade(std::size_t n);

} // namespace RozuriruveUI
