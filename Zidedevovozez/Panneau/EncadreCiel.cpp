#include "Zidedevovozez/Panneau/EncadreCiel.hpp"

#include "RozuriruveReverie/EncadreReverie.hpp"

#include <QBoxLayout>

namespace Zidedevovozez {

EncadreCiel::EncadreCiel(RozuriruveReverie::Ciel ciel, QWidget* contenu, double hauteurMin, double rayon,
                         QWidget* parent)
    : QWidget(parent), ciel_(std::move(ciel)), contenu_(contenu), hauteurMin_(hauteurMin), rayon_(rayon)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* boite = new QVBoxLayout(this);
    boite->setContentsMargins(0, 0, 0, 0);
    QSizePolicy politique(QSizePolicy::Expanding, QSizePolicy::Preferred);
    politique.setHeightForWidth(true);
    setSizePolicy(politique);
    construire();
}

void EncadreCiel::setCiel(const RozuriruveReverie::Ciel& ciel)
{
    if (ciel == ciel_) return;
    ciel_ = ciel;
    // The kit's frame keeps its sky: the content moves into a frame of the new one.
    RozuriruveReverie::EncadreReverie* ancien = cadre_;
    contenu_->setParent(this);
    construire();
    delete ancien;
    contenu_->show();
}

void EncadreCiel::construire()
{
    cadre_ = new RozuriruveReverie::EncadreReverie(ciel_, contenu_, hauteurMin_, rayon_);
    // The kit's frame leaves its content at its own width, followed by a stretch: the stretch goes, and the content
    // takes the frame's width, still centred vertically in a frame taller than it.
    if (auto* boite = qobject_cast<QBoxLayout*>(cadre_->layout())) {
        for (int i = boite->count() - 1; i >= 0; --i)
            if (boite->itemAt(i)->spacerItem() != nullptr) delete boite->takeAt(i);
        boite->setAlignment(contenu_, Qt::AlignVCenter);
    }
    layout()->addWidget(cadre_);
    // Shown now rather than at the layout's next turn, so that the card's height counts it at once.
    cadre_->show();
}

} // namespace Zidedevovozez

#include "moc_EncadreCiel.cpp"
