/*
 * Lays out one row: an icon chip, a text of at most two lines, and an optional widget from the
 * caller. setTexte changes the text inside the existing label, so the font, colour and line limit
 * set by the constructor stay.
 */
#include "Zidedevovozez/Panneau/LigneSonsRizaz.hpp"

#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "Zidedevovozez/Panneau/Ciels.hpp"
#include "Zidedevovozez/Panneau/PastilleIcone.hpp"

#include <QBoxLayout>

namespace Zidedevovozez {

LigneSonsRizaz::LigneSonsRizaz(QString texte, QWidget* droite, QWidget* parent)
    : QWidget(parent), pastille_(new PastilleIcone("music-note-circle", Ciels::sons().aplat, taillePastille)),
      texte_(new RozuriruveUI::Texte(std::move(texte))), droite_(droite)
{
    setAttribute(Qt::WA_TranslucentBackground);
    texte_->setPolice(RozuriruveUI::Theme::themeFont(13, 400));
    texte_->setCouleur(RozuriruveReverie::Reverie::encre());
    texte_->setLignesMax(2);
    auto* ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(espacement);
    ligne->addWidget(pastille_, 0, Qt::AlignVCenter);
    ligne->addWidget(texte_, 0, Qt::AlignVCenter);
    // Takes the spare width, which pushes droite_ to the trailing edge.
    ligne->addStretch(1);
    // With a null droite nothing is added and droite() returns null, so its callers must test it.
    if (droite_ != nullptr) ligne->addWidget(droite_, 0, Qt::AlignVCenter);
}

void LigneSonsRizaz::setTexte(const QString& texte)
{
    texte_->setTexte(texte);
}

} // namespace Zidedevovozez

#include "moc_LigneSonsRizaz.cpp"
