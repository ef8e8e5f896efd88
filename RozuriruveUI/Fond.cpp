/*
 * Paints a background through an event filter installed on the widget. At each paint event the
 * filter opens its own painter, fills and outlines the rectangle, and closes the painter before
 * the event goes on to the widget. Instances come from poser, which removes the previous
 * background before creating the new one as a child of the widget.
 */
#include "RozuriruveUI/Fond.hpp"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <algorithm>

namespace RozuriruveUI {

Fond::Fond(QWidget& widget, Source couleur, double rayon, Source bord)
    : QObject(&widget), couleur_(std::move(couleur)), rayon_(rayon), bord_(std::move(bord))
{
    widget.installEventFilter(this);
    widget.update();
}

Fond* Fond::poser(QWidget& widget, Source couleur, double rayon, Source bord)
{
    // Only direct children are searched, so backgrounds of nested widgets stay. Deleting at once
    // also removes the old event filter, so two backgrounds are not painted over each other.
    for (Fond* ancien : widget.findChildren<Fond*>(QString(), Qt::FindDirectChildrenOnly))
        delete ancien;
    return new Fond(widget, std::move(couleur), rayon, std::move(bord));
}

bool Fond::eventFilter(QObject* objet, QEvent* evenement)
{
    if (evenement->type() == QEvent::Paint) {
        auto* widget = static_cast<QWidget*>(objet);
        QPainter peintre(widget);
        peintre.setRenderHint(QPainter::Antialiasing);
        const QRectF cadre = widget->rect();
        const QColor couleur = couleur_().resoudre(widget);
        if (rayon_ > 0) {
            QPainterPath chemin;
            chemin.addRoundedRect(cadre, rayon_, rayon_);
            peintre.fillPath(chemin, couleur);
        } else {
            peintre.fillRect(cadre, couleur);
        }
        if (bord_) {
            // Stroked inside the edge: the outline inset by half its width.
            QPainterPath contour;
            // The max stops a square background, with a radius of 0, from asking for a radius of
            // -0.5.
            const double r = std::max(0.0, rayon_ - 0.5);
            contour.addRoundedRect(cadre.adjusted(0.5, 0.5, -0.5, -0.5), r, r);
            peintre.strokePath(contour, QPen(bord_().resoudre(widget), 1));
        }
    }
    return false; // the widget paints itself over its background
}

} // namespace RozuriruveUI

#include "moc_Fond.cpp"
