/*
 * Keeps one layer stack that is reset, posed for a time and then drawn by the compositor, so a
 * paint shows the latest pose.
 */
#include "Zidedevovozez/Verification/VueCalquesGenie.hpp"

#include <QPainter>

namespace Zidedevovozez::Verification {

VueCalquesGenie::VueCalquesGenie(VueGenie modele, QImage image, QWidget* parent)
    : QWidget(parent), modele_(std::move(modele)), image_(std::move(image))
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void VueCalquesGenie::preparerCalques()
{
    // The whole stack is replaced, so nothing of an earlier pose remains.
    calques_ = CalquesGenie{};
    calques_.hauteur = height();
}

void VueCalquesGenie::poserCalques(double temps)
{
    // The film never reduces motion: it shows the drop itself.
    calques_.poser(modele_, !image_.isNull(), false, temps, height());
    update();
}

void VueCalquesGenie::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    calques_.composer(peintre, image_);
}

} // namespace Zidedevovozez::Verification
