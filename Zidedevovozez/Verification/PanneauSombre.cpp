/*
 * Builds the off-screen window around a panel and hands it over unshown, so that the caller
 * chooses when to show it.
 */
#include "Zidedevovozez/Verification/PanneauSombre.hpp"

#include "Plateforme/Apparence.hpp"
#include "Zidedevovozez/Verification/Photographe.hpp"

#include <QVBoxLayout>

namespace Zidedevovozez::Verification {

std::unique_ptr<QWidget> fenetrePanneauSombre(const FabriquePanneau& fabrique, int largeur, int hauteur)
{
    auto fenetre = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
    fenetre->setAttribute(Qt::WA_ShowWithoutActivating);
    // Nothing of the window shows around the panel: its pictures are the panel's shape alone.
    fenetre->setAttribute(Qt::WA_TranslucentBackground);
    Plateforme::Apparence::forcerSombre(*fenetre);
    auto* colonne = new QVBoxLayout(fenetre.get());
    colonne->setContentsMargins(margePanneau, margePanneau, margePanneau, margePanneau);
    colonne->setSpacing(0);
    // The layout must not impose the panel's own size on the window, whose size is fixed below.
    colonne->setSizeConstraint(QLayout::SetNoConstraint);
    // The layout gives the panel to the window as a child, which deletes it; hence the release.
    colonne->addWidget(fabrique().release(), 0, Qt::AlignTop);
    fenetre->setFixedSize(largeur, hauteur);
    fenetre->move(horsEcran, horsEcran);
    return fenetre;
}

} // namespace Zidedevovozez::Verification
