#include "RozuriruveReverie/CarteReverie.hpp"

#include "RozuriruveReverie/Reverie.hpp"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace RozuriruveReverie {

namespace {

constexpr double opaciteBord = 0.06;

} // namespace

CarteReverie::CarteReverie(QWidget& widget, double rayon) : QObject(&widget), rayon_(rayon)
{
    widget.installEventFilter(this);
    widget.update();
}

CarteReverie* CarteReverie::poser(QWidget& widget, double rayon)
{
    for (CarteReverie* ancienne : widget.findChildren<CarteReverie*>(QString(), Qt::FindDirectChildrenOnly))
        delete ancienne;
    return new CarteReverie(widget, rayon);
}

bool CarteReverie::eventFilter(QObject* objet, QEvent* evenement)
{
    if (evenement->type() == QEvent::Paint) {
        auto* widget = static_cast<QWidget*>(objet);
        QPainter peintre(widget);
        peintre.setRenderHint(QPainter::Antialiasing);
        const QRectF cadre = widget->rect();
        QPainterPath fond;
        fond.addRoundedRect(cadre, rayon_, rayon_);
        peintre.fillPath(fond, Reverie::papier().resoudre(widget));
        QPainterPath bord;
        bord.addRoundedRect(cadre.adjusted(0.5, 0.5, -0.5, -0.5), rayon_ - 0.5, rayon_ - 0.5);
        peintre.strokePath(bord, QPen(Reverie::encre().opacite(opaciteBord).resoudre(widget), 1));
    }
    return false; // the widget paints itself over its card
}

} // namespace RozuriruveReverie
