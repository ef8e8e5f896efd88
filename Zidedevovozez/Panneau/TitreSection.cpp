#include "Zidedevovozez/Panneau/TitreSection.hpp"

#include "Fondation/Loc.hpp"
#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveReverie/ReveriePolices.hpp"
#include "Zidedevovozez/Panneau/AccessibilitePanneau.hpp"

namespace Zidedevovozez {

TitreSection::TitreSection(std::string_view cle, QWidget* parent)
    : Texte(QString::fromStdString(Fondation::Loc::texte(cle)), parent)
{
    installerAccessibilite();
    setPolice(RozuriruveReverie::ReveriePolices::sans(taille, poids));
    setCouleur(RozuriruveReverie::Reverie::encre());
}

} // namespace Zidedevovozez
