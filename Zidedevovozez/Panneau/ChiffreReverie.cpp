/*
 * Stacks two texts in a column, the figure above its caption, and sets their fonts and colours
 * once in the constructor. The setters replace only the text, so the styling stays. Both texts are
 * created without a parent and become children of this widget when the column takes them.
 */
#include "Zidedevovozez/Panneau/ChiffreReverie.hpp"

#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveReverie/ReveriePolices.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "RozuriruveUI/Theme.hpp"

#include <QBoxLayout>

namespace Zidedevovozez {

namespace Reverie = RozuriruveReverie::Reverie;

ChiffreReverie::ChiffreReverie(QString valeur, QString legende, double taille, QWidget* parent)
    : QWidget(parent), valeur_(new RozuriruveUI::Texte(std::move(valeur))),
      legende_(new RozuriruveUI::Texte(std::move(legende)))
{
    setAttribute(Qt::WA_TranslucentBackground);
    valeur_->setPolice(RozuriruveReverie::ReveriePolices::sans(taille, 600));
    // Digits of equal width keep the figure from shifting sideways when its value changes.
    valeur_->setChiffresTabulaires(true);
    valeur_->setCouleur(Reverie::encre());
    valeur_->setLignesMax(1);
    // The figure keeps the size of its text, while the caption below may take the column's width
    // and wrap.
    valeur_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    legende_->setPolice(RozuriruveUI::Theme::themeFont(11, 400));
    legende_->setCouleur(Reverie::encreDouce());
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(espacement);
    colonne->addWidget(valeur_, 0, Qt::AlignLeft);
    colonne->addWidget(legende_);
}

void ChiffreReverie::setValeur(const QString& valeur)
{
    valeur_->setTexte(valeur);
}

void ChiffreReverie::setLegende(const QString& legende)
{
    legende_->setTexte(legende);
}

} // namespace Zidedevovozez

#include "moc_ChiffreReverie.cpp"
