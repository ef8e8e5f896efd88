/*
 * Fills a widget with a sky picture, asking for it at each paint with the current size, pixel
 * ratio and appearance, so that the picture's own key decides whether it is made again.
 */
#include "RozuriruveReverie/FondCiel.hpp"

#include "Plateforme/Apparence.hpp"

#include <QPainter>

namespace RozuriruveReverie {

FondCiel::FondCiel(Ciel ciel, bool nuages, QWidget* parent) : QWidget(parent), ciel_(std::move(ciel)), nuages_(nuages)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void FondCiel::setCiel(Ciel ciel)
{
    // Only a repaint is requested: a sky equal to the last one keeps the picture already made.
    ciel_ = std::move(ciel);
    update();
}

void FondCiel::paintEvent(QPaintEvent*)
{
    if (width() <= 0 || height() <= 0) return;
    QPainter peintre(this);
    const bool sombre = Plateforme::Apparence::partagee().estSombre(this);
    const QImage& image = image_.image(QSizeF(size()), devicePixelRatioF(), ciel_, sombre, nuages_);
    peintre.drawImage(QPointF(0, 0), image);
}

} // namespace RozuriruveReverie

#include "moc_FondCiel.cpp"
