/*
 * Gathers the kit's scheduler and the platform's shared frame clock and appearance into one value
 * of references, owning none of them.
 */
#include "RozuriruveUI/Environnement.hpp"

#include "Plateforme/HorlogeImagesQt.hpp"
#include "RozuriruveUI/Hint.hpp"

namespace RozuriruveUI {

Environnement Environnement::application()
{
    return {planificateurDuKit(), Plateforme::HorlogeImagesQt::partagee(), Plateforme::Apparence::partagee()};
}

} // namespace RozuriruveUI
