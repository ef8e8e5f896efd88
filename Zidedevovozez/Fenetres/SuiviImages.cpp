#include "Zidedevovozez/Fenetres/SuiviImages.hpp"

#include "Zidedevovozez/Mascotte/ResumeImages.hpp"

#include <cstdlib>
#include <unistd.h>

namespace Zidedevovozez {

bool mesureDemandee()
{
    return std::getenv("MESURE_GENIE") != nullptr;
}

void SuiviImages::image(double t, double cadence)
{
    if (derniere) ecarts.push_back((t - *derniere) * 1000);
    derniere = t;
    periode = cadence > 0 ? 1000 / cadence : 0;
}

std::string SuiviImages::resume(std::string_view nom) const
{
    return resumeImages(nom, ecarts, periode);
}

void ecrireSurErreur(const std::string& ligne)
{
    // One write: standard error is unbuffered, and a line cut by another writer would be unreadable.
    std::size_t ecrit = 0;
    while (ecrit < ligne.size()) {
        const ssize_t n = ::write(STDERR_FILENO, ligne.data() + ecrit, ligne.size() - ecrit);
        if (n <= 0) return;
        ecrit += static_cast<std::size_t>(n);
    }
}

} // namespace Zidedevovozez
