/*
 * Paints a lone icon as a fixed-size button that the Tab key can reach, and narrows its click area
 * to the circle inscribed in its square.
 */
#include "Zidedevovozez/Panneau/BoutonFermer.hpp"

#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "Zidedevovozez/Panneau/IconesEnCache.hpp"

#include <QPainter>
#include <QPainterPath>

namespace Zidedevovozez {

BoutonFermer::BoutonFermer(QString nom, QWidget* parent) : QAbstractButton(parent)
{
    setAccessibleName(nom);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(sizeHint());
    setFocusPolicy(Qt::TabFocus);
}

void BoutonFermer::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    // (30 - 20) / 2 leaves 5 points on each side of the icon.
    const double marge = (cote - icone) / 2;
    dessinerIcone(peintre, "close-circle", QRectF(marge, marge, icone, icone),
                  RozuriruveReverie::Reverie::encreDouce().resoudre(this));
}

bool BoutonFermer::hitButton(const QPoint& position) const
{
    QPainterPath cercle;
    cercle.addEllipse(QRectF(0, 0, cote, cote));
    // The point (2, 2) is about 18.4 from the centre (15, 15), beyond the radius of 15, so a click
    // there is refused.
    return cercle.contains(QPointF(position));
}

} // namespace Zidedevovozez

#include "moc_BoutonFermer.cpp"
