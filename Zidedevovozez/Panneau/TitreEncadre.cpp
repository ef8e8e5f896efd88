#include "Zidedevovozez/Panneau/TitreEncadre.hpp"

#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveReverie/ReveriePolices.hpp"
#include "Zidedevovozez/Panneau/AccessibilitePanneau.hpp"

namespace Zidedevovozez {

TitreEncadre::TitreEncadre(QString texte, double taille, QWidget* parent)
    : Texte(std::move(texte), parent), taille_(taille)
{
    installerAccessibilite();
    setPolice(RozuriruveReverie::ReveriePolices::serifReverie(taille));
    setCouleur(RozuriruveReverie::Reverie::encre());
    setInterligne(interlignePour(taille));
}

} // namespace Zidedevovozez

#include "moc_TitreEncadre.cpp"
