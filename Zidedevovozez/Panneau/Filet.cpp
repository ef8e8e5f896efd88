/*
 * Fills its whole area with one colour, stretching across the width its layout gives while its
 * height stays fixed at `epaisseur`.
 */
#include "Zidedevovozez/Panneau/Filet.hpp"

#include <QPainter>

namespace Zidedevovozez {

Filet::Filet(RozuriruveUI::Color couleur, QWidget* parent) : QWidget(parent), couleur_(couleur)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(epaisseur);
}

void Filet::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), couleur_.resoudre(this));
}

} // namespace Zidedevovozez

#include "moc_Filet.cpp"
