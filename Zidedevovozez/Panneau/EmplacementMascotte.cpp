#include "Zidedevovozez/Panneau/EmplacementMascotte.hpp"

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
    if (!services.vueMascotte) return;
    vue_ = services.vueMascotte(mascotte);
    if (vue_ == nullptr) return;
    auto* boite = new QVBoxLayout(this);
    boite->setContentsMargins(0, 0, 0, 0);
    boite->addWidget(vue_);
}

} // namespace Zidedevovozez
