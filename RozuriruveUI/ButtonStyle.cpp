/*
 * Measures and paints a button's label, an icon and a one-line title that are both optional, and
 * supplies the capsule outline and the colour blend. Painting measures the label again to centre
 * it, so callers should measure with the font they paint with.
 */
#include "RozuriruveUI/ButtonStyle.hpp"

#include "RozuriruveUI/MiseEnPageTexte.hpp"

#include <QPainter>
#include <algorithm>

namespace RozuriruveUI {

namespace {

constexpr double ecartIconeTitre = 6;

MiseEnPageTexte ligne(const QString& titre, const QFont& police)
{
    OptionsTexte options;
    options.police = police;
    options.lignesMax = 1;
    return MiseEnPageTexte(titre, options, -1);
}

} // namespace

QPainterPath ButtonStyle::hitShape(const QRectF& rect) const
{
    return capsule(rect);
}

Color ButtonStyle::clear()
{
    return Color(Tokens::ThemedColor(Tokens::RGB(0, 0, 0, 0)));
}

QPainterPath capsule(const QRectF& rect)
{
    QPainterPath chemin;
    // Half the shorter side: a 100 by 40 rectangle gets a radius of 20 and fully round ends.
    const double rayon = std::min(rect.width(), rect.height()) / 2;
    chemin.addRoundedRect(rect, rayon, rayon);
    return chemin;
}

QColor melange(const QColor& a, const QColor& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    const double aa = a.alphaF(), ab = b.alphaF();
    const double alpha = aa + (ab - aa) * t;
    // Also avoids dividing by zero below when the result is fully transparent.
    if (!(alpha > 0)) return QColor::fromRgbF(0, 0, 0, 0);
    auto canal = [&](double ca, double cb) {
        // Channels are blended weighted by alpha, then divided by the new alpha. Halfway from
        // opaque red to transparent black, red is 0.5 / 0.5 = 1: still pure red at half opacity,
        // not darkened.
        const double premultiplie = ca * aa + (cb * ab - ca * aa) * t;
        return static_cast<float>(std::clamp(premultiplie / alpha, 0.0, 1.0));
    };
    return QColor::fromRgbF(canal(a.redF(), b.redF()), canal(a.greenF(), b.greenF()), canal(a.blueF(), b.blueF()),
                            static_cast<float>(alpha));
}

QSizeF tailleEtiquette(const ButtonLabel& label, const QFont& police)
{
    double largeur = 0, hauteur = 0;
    if (!label.icon.estVide()) {
        largeur = label.iconSize;
        hauteur = label.iconSize;
    }
    if (!label.title.isEmpty()) {
        const QSizeF texte = ligne(label.title, police).taille();
        // The gap counts only between an icon and a title: 16 and 50 wide make 72.
        if (largeur > 0) largeur += ecartIconeTitre;
        largeur += texte.width();
        hauteur = std::max(hauteur, texte.height());
    }
    return {largeur, hauteur};
}

void peindreEtiquette(QPainter& peintre, const QRectF& rect, const ButtonLabel& label, const QFont& police,
                      const QColor& couleur)
{
    const QSizeF taille = tailleEtiquette(label, police);
    // The centre is what is kept: a label wider than the rectangle starts left of its edge.
    double x = rect.center().x() - taille.width() / 2;
    if (!label.icon.estVide()) {
        const QRectF cadre(x, rect.center().y() - label.iconSize / 2, label.iconSize, label.iconSize);
        label.icon.dessiner(peintre, cadre, couleur);
        x += label.iconSize + ecartIconeTitre;
    }
    if (!label.title.isEmpty()) {
        const MiseEnPageTexte texte = ligne(label.title, police);
        texte.dessiner(peintre, QPointF(x, rect.center().y() - texte.taille().height() / 2), couleur);
    }
}

} // namespace RozuriruveUI
