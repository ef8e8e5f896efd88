#include "Zidedevovozez/Fenetres/Bureau.hpp"

#include "Fondation/HorlogeSysteme.hpp"
#include "Plateforme/EcransQt.hpp"
#include "Plateforme/HorlogeImagesQt.hpp"

namespace Zidedevovozez {

Bureau Bureau::application(Fondation::Planificateur& planificateur)
{
    // It lives as long as the process, like the other shared services.
    static const auto* horloge = new Fondation::HorlogeSysteme;
    return {planificateur,
            Plateforme::HorlogeImagesQt::partagee(),
            *horloge,
            Plateforme::Apparence::partagee(),
            Plateforme::EcransQt::partages(),
            Plateforme::Pointeur::duBureau(),
            [](double cadence) { return std::make_unique<Plateforme::HorlogeImagesQt>(cadence); }};
}

} // namespace Zidedevovozez
