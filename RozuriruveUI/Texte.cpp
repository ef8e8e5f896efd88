/*
 * Paints one plain text and measures the widget with the same layout computation, so that size and
 * drawing agree. A change of text, font or line options goes through changer(), which drops the
 * cached ideal size, then asks Qt for a new geometry and a repaint. Size hints read that cache,
 * while heightForWidth and paintEvent build a fresh layout for the width they are given.
 */
#include "RozuriruveUI/Texte.hpp"

#include <QEvent>
#include <QPainter>
#include <cmath>

namespace RozuriruveUI {

Texte::Texte(QString texte, QWidget* parent) : QWidget(parent), texte_(std::move(texte))
{
    QSizePolicy politique(QSizePolicy::Preferred, QSizePolicy::Preferred);
    politique.setHeightForWidth(true);
    setSizePolicy(politique);
    setAttribute(Qt::WA_TranslucentBackground);
}

void Texte::setTexte(QString texte)
{
    if (texte == texte_) return;
    texte_ = std::move(texte);
    changer();
}

void Texte::setPolice(QFont police)
{
    police_ = std::move(police);
    changer();
}

void Texte::setCouleur(Color couleur)
{
    couleur_ = couleur;
    // A colour takes no part in the measurements, so the cached size stays valid and a repaint is
    // enough.
    update();
}

void Texte::setLignesMax(int lignes)
{
    lignesMax_ = std::max(0, lignes);
    changer();
}

void Texte::setInterligne(double points)
{
    interligne_ = points;
    changer();
}

void Texte::setEchelleMin(double echelle)
{
    // Kept within 0.01 and 1: 0 becomes 0.01, and 1.5 becomes 1.
    echelleMin_ = std::clamp(echelle, 0.01, 1.0);
    changer();
}

void Texte::setChiffresTabulaires(bool tabulaires)
{
    chiffresTabulaires_ = tabulaires;
    changer();
}

void Texte::setAlignement(Qt::Alignment alignement)
{
    alignement_ = alignement;
    tailleIdeale_.reset();
    update();
}

OptionsTexte Texte::options() const
{
    return {police_.value_or(font()), lignesMax_, interligne_, echelleMin_, chiffresTabulaires_, alignement_};
}

MiseEnPageTexte Texte::miseEnPage(double largeur) const
{
    return MiseEnPageTexte(texte_, options(), largeur);
}

QSizeF Texte::tailleIdeale() const
{
    const OptionsTexte o = options();
    // The inherited font can change without any setter running, so the cached font is compared at
    // each call. The width -1 asks for a layout that never wraps.
    if (!tailleIdeale_ || tailleIdeale_->first != o.police)
        tailleIdeale_.emplace(o.police, MiseEnPageTexte(texte_, o, -1).taille());
    return tailleIdeale_->second;
}

QSize Texte::sizeHint() const
{
    const QSizeF ideale = tailleIdeale();
    // Rounded up: an ideal width of 40.2 gives 41, where 40 would be too narrow for the widest
    // line.
    return {static_cast<int>(std::ceil(ideale.width())), static_cast<int>(std::ceil(ideale.height()))};
}

QSize Texte::minimumSizeHint() const
{
    // Shrinkable down to one character's room; the height then follows heightForWidth.
    return {0, static_cast<int>(std::ceil(tailleIdeale().height()))};
}

int Texte::heightForWidth(int largeur) const
{
    return static_cast<int>(std::ceil(miseEnPage(largeur).taille().height()));
}

void Texte::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::TextAntialiasing);
    const MiseEnPageTexte mise = miseEnPage(width());
    // The vertical place is settled here: in a widget 50 high, a text 30 high starts at 10 when
    // centred and at 20 when at the bottom.
    double dy = 0;
    if (alignement_ & Qt::AlignVCenter)
        dy = (height() - mise.taille().height()) / 2;
    else if (alignement_ & Qt::AlignBottom)
        dy = height() - mise.taille().height();
    mise.dessiner(peintre, QPointF(0, dy), couleur_.resoudre(this));
}

void Texte::changeEvent(QEvent* evenement)
{
    if (evenement->type() == QEvent::FontChange && !police_) changer();
    QWidget::changeEvent(evenement);
}

void Texte::changer()
{
    tailleIdeale_.reset();
    updateGeometry();
    update();
}

} // namespace RozuriruveUI

#include "moc_Texte.cpp"
