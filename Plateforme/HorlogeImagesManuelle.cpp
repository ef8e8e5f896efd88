/*
 * Steps a hand-driven clock through each frame boundary, then sets it to the requested time.
 */
#include "Plateforme/HorlogeImagesManuelle.hpp"

namespace Plateforme {

void HorlogeImagesManuelle::avancer(double secondes)
{
    const double fin = maintenant_ + secondes;
    // The 1e-9 margin keeps a boundary that rounding puts just past fin, such as 3/60 against
    // 0.05.
    for (double t = origine_ + static_cast<double>(prochaine_) / cadence_; t <= fin + 1e-9;
         t = origine_ + static_cast<double>(prochaine_) / cadence_) {
        maintenant_ = t;
        ++prochaine_;
        if (estEcoutee()) {
            ++images_;
            emettre(t);
        }
    }
    maintenant_ = fin;
}

} // namespace Plateforme
