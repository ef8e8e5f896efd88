/*
 * Paints the wing and positions the mascot's child view from one shared offset. Changing the
 * offset or resizing the widget recomputes the child's geometry, while painting shifts the outline
 * by the same amount, so both slide together.
 */
#include "Zidedevovozez/Fenetres/AileEncoche.hpp"

#include "Zidedevovozez/Fenetres/Couleurs.hpp"
#include "Zidedevovozez/Fenetres/VueMascotte.hpp"

#include <QPainter>
#include <cmath>

namespace Zidedevovozez {

QPainterPath FormeAile::chemin(const QRectF& r) const
{
    const double e = evasement, b = rayonBas;
    // The flare takes `e` from the right, so the wing's side stands inside the rectangle: at width
    // 100 it runs down x = 93, and the bottom edge begins at x = 83.
    const double xr = r.right() - e;
    QPainterPath p;
    p.moveTo(r.left(), r.top());
    p.lineTo(r.right(), r.top());
    p.quadTo(QPointF(xr, r.top()), QPointF(xr, r.top() + e));
    p.lineTo(xr, r.bottom() - b);
    p.quadTo(QPointF(xr, r.bottom()), QPointF(xr - b, r.bottom()));
    p.lineTo(r.left(), r.bottom());
    p.closeSubpath();
    return p;
}

AileEncoche::AileEncoche(Mascotte& mascotte, const Bureau& bureau, QWidget* parent)
    : QAbstractButton(parent), vue_(new VueMascotte(mascotte, bureau, this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("Tavo Rizaz"));
    // Clicks on the mascot are the wing's.
    vue_->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (quandTouchee) quandTouchee();
    });
    poserMascotte();
}

void AileEncoche::setDecalage(double decalage)
{
    if (decalage == decalage_) return;
    decalage_ = decalage;
    // The painter's translation doesn't reach a child widget, so the mascot needs moving as well
    // as the repaint below.
    poserMascotte();
    update();
}

void AileEncoche::poserMascotte()
{
    const double x = retraitMascotte + decalage_;
    const double y = (height() - hauteurMascotte) / 2;
    // Widget geometry takes whole numbers: an offset of -27.5 gives x = -7.5, placed at -8, while
    // the painted outline keeps the fraction.
    vue_->setGeometry(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                      static_cast<int>(largeurMascotte), static_cast<int>(hauteurMascotte));
}

void AileEncoche::resizeEvent(QResizeEvent* evenement)
{
    QAbstractButton::resizeEvent(evenement);
    poserMascotte();
}

bool AileEncoche::hitButton(const QPoint& position) const
{
    return rect().contains(position);
}

void AileEncoche::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.translate(decalage_, 0);
    peintre.fillPath(FormeAile{}.chemin(QRectF(rect())), Couleurs::qt(Couleurs::encoche));
}

} // namespace Zidedevovozez
