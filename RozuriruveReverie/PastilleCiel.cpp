/*
 * Wraps a content widget in a white capsule whose opacity is chosen at each paint from the current
 * appearance.
 */
#include "RozuriruveReverie/PastilleCiel.hpp"

#include "Plateforme/Apparence.hpp"
#include "RozuriruveUI/ButtonStyle.hpp"

#include <QBoxLayout>
#include <QPainter>

namespace RozuriruveReverie {

PastilleCiel::PastilleCiel(QWidget* contenu, QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* boite = new QHBoxLayout(this);
    boite->setContentsMargins(11, 5, 11, 5);
    boite->addWidget(contenu);
    // Fixed both ways, the chip stays at the size its layout asks for: content of 40 by 16 gives
    // 62 by 26, and spare room in the parent does not stretch the capsule.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PastilleCiel::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    const bool sombre = Plateforme::Apparence::partagee().estSombre(this);
    peintre.fillPath(RozuriruveUI::capsule(QRectF(rect())),
                     QColor::fromRgbF(1, 1, 1, static_cast<float>(opacite(sombre))));
}

} // namespace RozuriruveReverie

#include "moc_PastilleCiel.cpp"
