/*
 * Lays a settings section out as a single column inside a card, the title first and then each row
 * in the order ajouter is called, with helpers that make and update explanation texts without
 * adding them to the column.
 */
#include "Zidedevovozez/Panneau/SectionReglages.hpp"

#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveReverie/ReveriePolices.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "Zidedevovozez/Panneau/TextesPanneau.hpp"
#include "Zidedevovozez/Panneau/TitreSection.hpp"

#include <QBoxLayout>

namespace Zidedevovozez {

SectionReglages::SectionReglages(std::string_view titre, QWidget* parent)
    : Carte(new QWidget, rayonSection, paddingSection, parent), lignes_(new QVBoxLayout(&contenu())),
      titre_(new TitreSection(titre))
{
    titre_->setPolice(RozuriruveReverie::ReveriePolices::sans(taillePolice, poidsPolice));
    // The card already pads its content by paddingSection; the layout's default margins would come
    // on top of that.
    lignes_->setContentsMargins(0, 0, 0, 0);
    lignes_->setSpacing(espacement);
    lignes_->addWidget(titre_);
}

void SectionReglages::ajouter(QWidget* ligne, Qt::Alignment alignement)
{
    lignes_->addWidget(ligne, 0, alignement);
}

RozuriruveUI::Texte* SectionReglages::indice(const QString& texte)
{
    return texteTheme(texte, 13, RozuriruveReverie::Reverie::encreDouce());
}

void SectionReglages::montrerIndice(RozuriruveUI::Texte& indice, const std::string& note)
{
    indice.setTexte(versQt(note));
    indice.setVisible(!note.empty());
}

} // namespace Zidedevovozez

#include "moc_SectionReglages.cpp"
