#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Zidedevovozez {

/// The frame-timing probe's line, without its end of line: "<nom> : <n> images, période <p> ms, pire écart <g> ms,
/// <s> saccades", from the gaps between successive frames (`ecarts`, milliseconds, in order) and the display's
/// frame period (`periode`, milliseconds). The frames seen are one more than the gaps (so a probe that saw no
/// frame still says "1 images"); the worst gap is 0 without any; a saccade is a gap strictly longer than 1.5
/// periods. Milliseconds with one decimal, a full stop whatever the locale.
std::string resumeImages(std::string_view nom, const std::vector<double>& ecarts, double periode);

} // namespace Zidedevovozez
