#include "RozuriruveUI/Fond.hpp"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace RozuriruveUI {

Fond::Fond(QWidget& widget, Source couleur, double rayon)
    : QObject(&widget), couleur_(std::move(couleur)), rayon_(rayon)
{
    widget.installEventFilter(this);
    widget.update();
}

Fond* Fond::poser(QWidget& widget, Source couleur, double rayon)
{
    for (Fond* ancien : widget.findChildren<Fond*>(QString(), Qt::FindDirectChildrenOnly))
        delete ancien;
    return new Fond(widget, std::move(couleur), rayon);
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
    }
    return false; // the widget paints itself over its background
}

} // namespace RozuriruveUI
