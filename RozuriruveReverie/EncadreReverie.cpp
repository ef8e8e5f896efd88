/*
 * Lays a content widget over a sky picture cut to a rounded frame. The constructor settles the
 * layout and the size rules once; each paint then asks the kept picture for the current size,
 * pixel ratio and appearance, and fills the outline with it.
 */
#include "RozuriruveReverie/EncadreReverie.hpp"

#include "Plateforme/Apparence.hpp"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace RozuriruveReverie {

EncadreReverie::EncadreReverie(Ciel ciel, QWidget* contenu, double hauteurMin, double rayon, QWidget* parent)
    : QWidget(parent), ciel_(std::move(ciel)), contenu_(contenu), hauteurMin_(hauteurMin), rayon_(rayon)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* boite = new QHBoxLayout(this);
    boite->setContentsMargins(0, 0, 0, 0);
    // The layout belongs to the frame, so adding the content also makes the frame its parent. The
    // stretch after it takes the spare width.
    boite->addWidget(contenu_, 0, Qt::AlignLeft | Qt::AlignVCenter);
    boite->addStretch(1);
    setMinimumHeight(static_cast<int>(std::ceil(hauteurMin_)));
    QSizePolicy politique(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The frame's own policy would hide that the content's height depends on its width, so this
    // trait is copied from the content, which must not be null.
    politique.setHeightForWidth(contenu_->sizePolicy().hasHeightForWidth());
    setSizePolicy(politique);
}

void EncadreReverie::paintEvent(QPaintEvent*)
{
    if (width() <= 0 || height() <= 0) return;
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    const bool sombre = Plateforme::Apparence::partagee().estSombre(this);
    const QImage& image = image_.image(QSizeF(size()), devicePixelRatioF(), ciel_, sombre, true);
    QPainterPath cadre;
    cadre.addRoundedRect(QRectF(rect()), rayon_, rayon_);
    // A picture brush draws the sky exactly where it stands, cut by the antialiased outline.
    QBrush ciel(image);
    // The picture is counted in pixels and the painter in view points: at ratio 2, a scale of 0.5
    // lays 400 pixels over 200 points.
    ciel.setTransform(QTransform::fromScale(1 / image.devicePixelRatio(), 1 / image.devicePixelRatio()));
    peintre.fillPath(cadre, ciel);
}

} // namespace RozuriruveReverie

#include "moc_EncadreReverie.cpp"
