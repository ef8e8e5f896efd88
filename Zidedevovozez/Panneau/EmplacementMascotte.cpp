/*
 * Reserves a fixed box for the mascot and, when the services provide a desktop, fills it edge to
 * edge with a live view.
 */
#include "Zidedevovozez/Panneau/EmplacementMascotte.hpp"

#include "Zidedevovozez/Fenetres/VueMascotte.hpp"
#include "Zidedevovozez/Panneau/ServicesPanneau.hpp"

#include <QBoxLayout>
#include <cmath>

namespace Zidedevovozez {

EmplacementMascotte::EmplacementMascotte(Mascotte& mascotte, const ServicesPanneau& services, QSizeF taille,
                                         QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(static_cast<int>(std::lround(taille.width())), static_cast<int>(std::lround(taille.height())));
    // The size is already set, so a card keeps the same layout without a desktop; vue_ stays null.
    if (services.bureau == nullptr) return;
    vue_ = new VueMascotte(mascotte, *services.bureau);
    auto* boite = new QVBoxLayout(this);
    boite->setContentsMargins(0, 0, 0, 0);
    boite->addWidget(vue_);
}

} // namespace Zidedevovozez

#include "moc_EmplacementMascotte.cpp"
