#include "Plateforme/Pointeur.hpp"

#include "Plateforme/EspaceEcran.hpp"

#include <QCursor>

namespace Plateforme {

Fondation::Point PointeurQt::position() const
{
    return EspaceEcran::courant().depuisQt(QPointF(QCursor::pos()));
}

} // namespace Plateforme
