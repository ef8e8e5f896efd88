/*
 * Paints a rounded square with an icon in ink over it, both derived from one side length. The
 * colours are resolved against the widget at each paint, not kept from construction.
 */
#include "Zidedevovozez/Panneau/PastilleIcone.hpp"

#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "Zidedevovozez/Panneau/AccessibilitePanneau.hpp"
#include "Zidedevovozez/Panneau/IconesEnCache.hpp"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace Zidedevovozez {

PastilleIcone::PastilleIcone(std::string icone, RozuriruveUI::Color fond, double taille, QWidget* parent)
    : QWidget(parent), icone_(std::move(icone)), fond_(fond), taille_(taille)
{
    installerAccessibilite();
    setAttribute(Qt::WA_TranslucentBackground);
    // Rounded up so that a fractional side is not clipped: 28.5 gives a widget of 29, while the
    // square is still painted 28.5 wide.
    const int cote = static_cast<int>(std::ceil(taille_));
    setFixedSize(cote, cote);
}

QRectF PastilleIcone::cadreIcone() const
{
    // For a side of 50 the icon takes 26, which leaves 12 on each edge.
    const double cote = taille_ * partIcone;
    const double marge = (taille_ - cote) / 2;
    return {marge, marge, cote, cote};
}

void PastilleIcone::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    QPainterPath carre;
    carre.addRoundedRect(QRectF(0, 0, taille_, taille_), rayon(), rayon());
    peintre.fillPath(carre, fond_.resoudre(this));
    dessinerIcone(peintre, icone_, cadreIcone(), RozuriruveReverie::Reverie::encre().resoudre(this));
}

} // namespace Zidedevovozez

#include "moc_PastilleIcone.cpp"
