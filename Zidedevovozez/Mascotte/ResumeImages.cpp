/*
 * Condenses a list of frame gaps into one line of text, scanning it once for long gaps and once
 * for the worst.
 */
#include "Zidedevovozez/Mascotte/ResumeImages.hpp"

#include "Fondation/Nombres.hpp"

#include <algorithm>
#include <fmt/format.h>

namespace Zidedevovozez {

std::string resumeImages(std::string_view nom, const std::vector<double>& ecarts, double periode)
{
    // With a 16 ms period the threshold is 24 ms: a gap of exactly 24 is not counted.
    const double seuil = periode * 1.5;
    const auto saccades = std::count_if(ecarts.begin(), ecarts.end(), [&](double e) { return e > seuil; });
    // On an empty vector max_element returns end(), which must not be dereferenced.
    const double pire = ecarts.empty() ? 0.0 : *std::max_element(ecarts.begin(), ecarts.end());
    return fmt::format("{} : {} images, période {} ms, pire écart {} ms, {} saccades", nom, ecarts.size() + 1,
                       Fondation::Nombres::formater(periode, 1), Fondation::Nombres::formater(pire, 1), saccades);
}

} // namespace Zidedevovozez
