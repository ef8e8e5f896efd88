#include "Zidedevovozez/Panneau/TitreSection.hpp"

#include "Fondation/Loc.hpp"
#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveReverie/ReveriePolices.hpp"
#include "Zidedevovozez/Panneau/AccessibilitePanneau.hpp"

#include <QBoxLayout>

namespace Zidedevovozez {

TitreSection::TitreSection(std::string_view cle, QWidget* parent)
    : Texte(QString::fromStdString(Fondation::Loc::texte(cle)), parent)
{
    installerAccessibilite();
    setPolice(RozuriruveReverie::ReveriePolices::sans(taille, poids));
    setCouleur(RozuriruveReverie::Reverie::encre());
}

QWidget* TitreSection::encadre(std::string_view cle)
{
    auto* cadre = new QWidget;
    cadre->setAttribute(Qt::WA_TranslucentBackground);
    auto* boite = new QVBoxLayout(cadre);
    boite->setContentsMargins(2, 4, 2, 0);
    boite->addWidget(new TitreSection(cle));
    return cadre;
}

} // namespace Zidedevovozez

#include "moc_TitreSection.cpp"
