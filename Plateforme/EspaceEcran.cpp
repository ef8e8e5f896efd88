#include "Plateforme/EspaceEcran.hpp"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace Plateforme {

EspaceEcran EspaceEcran::courant()
{
    const QScreen* primaire = QGuiApplication::primaryScreen();
    return EspaceEcran(primaire != nullptr ? QRectF(primaire->geometry()) : QRectF());
}

QRect EspaceEcran::versQtArrondi(const Fondation::Rectangle& r) const
{
    // Corners rounded, not origin and size apart: two rectangles that touch still touch once rounded.
    const QRectF q = versQt(r);
    const auto gauche = static_cast<int>(std::round(q.left()));
    const auto haut = static_cast<int>(std::round(q.top()));
    const auto droite = static_cast<int>(std::round(q.left() + q.width()));
    const auto bas = static_cast<int>(std::round(q.top() + q.height()));
    return QRect(gauche, haut, droite - gauche, bas - haut);
}

} // namespace Plateforme
