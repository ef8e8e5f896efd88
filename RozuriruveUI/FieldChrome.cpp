/*
 * Draws a field's frame around an editor and eases its outline between rest and focus. The caller
 * reports focus through setFocused, which animates a single level towards 0 or 1. Changes of that
 * level request a repaint, and paintEvent derives both the width and the colour of the outline
 * from it, so the two stay in step.
 */
#include "RozuriruveUI/FieldChrome.hpp"

#include "RozuriruveUI/ButtonStyle.hpp"
#include "RozuriruveUI/Color.hpp"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace RozuriruveUI {

FieldChrome::FieldChrome(QWidget* contenu, Environnement environnement, QWidget* parent)
    : QWidget(parent), contenu_(contenu), niveau_(environnement.horloge, 0)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* boite = new QVBoxLayout(this);
    boite->setContentsMargins(margeHorizontale, margeVerticale, margeHorizontale, margeVerticale);
    boite->setSpacing(0);
    boite->addWidget(contenu_);
    niveau_.surChangement = [this] { update(); };
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void FieldChrome::setFocused(bool focused)
{
    // A repeated report of the same state must not restart the easing.
    if (focused == focused_) return;
    focused_ = focused;
    niveau_.animer(focused ? 1 : 0, Animation::enCourbe(duree, Animation::Courbe::easeOut));
}

double FieldChrome::lineWidth(double niveau)
{
    // The clamp keeps the width from 1 to 1.5 whatever the level; a level of 0.5 gives 1.25.
    return 1 + 0.5 * std::clamp(niveau, 0.0, 1.0);
}

QColor FieldChrome::lineColour(double niveau, const QWidget& widget)
{
    return melange(Color::hairline().resoudre(&widget), Color::brandAccent().resoudre(&widget), niveau);
}

void FieldChrome::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    const QRectF cadre = rect();
    QPainterPath fond;
    fond.addRoundedRect(cadre, rayon, rayon);
    peintre.fillPath(fond, Color::surface().resoudre(this));
    // Stroked inside the outline: the shape inset by half the line.
    const double largeur = lineWidth(niveau_.valeur());
    const double demi = largeur / 2;
    QPainterPath bord;
    // At a width of 1.5 the path is inset by 0.75 with a radius of 15.25, so the stroke's outer
    // edge meets the filled shape's radius of 16.
    bord.addRoundedRect(cadre.adjusted(demi, demi, -demi, -demi), rayon - demi, rayon - demi);
    peintre.strokePath(bord, QPen(lineColour(niveau_.valeur(), *this), largeur));
}

} // namespace RozuriruveUI

#include "moc_FieldChrome.cpp"
