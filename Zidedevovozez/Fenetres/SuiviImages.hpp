#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zidedevovozez {

/// Whether the developer's frame timing is asked for: the variable "MESURE_GENIE" is present in the
/// environment (its value does not matter, an empty one counts).
bool mesureDemandee();

/// The gaps between the successive frames of an animation, for the timing lines of the probe and the pours.
struct SuiviImages
{
    /// Time of the previous frame, seconds; none before the first.
    std::optional<double> derniere;
    /// Gaps between successive frames, milliseconds, in order.
    std::vector<double> ecarts;
    /// The display's frame period, milliseconds, as last reported; 0 before the first frame.
    double periode = 0;

    /// A frame at `t` seconds on a display of `cadence` frames per second.
    void image(double t, double cadence);
    /// "<nom> : <n> images, période <p> ms, pire écart <g> ms, <s> saccades" (see `resumeImages`).
    std::string resume(std::string_view nom) const;
};

/// Writes `ligne` on standard error in one write, so that lines from several sources never mix.
void ecrireSurErreur(const std::string& ligne);

} // namespace Zidedevovozez
