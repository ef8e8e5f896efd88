/*
 * Draws one line of text that fades from its former wording to its new one. `changer` keeps both
 * texts and runs a single progress value from 0 to 1; each change of that value requests a
 * repaint, and `paintEvent` derives both opacities from it.
 */
#include "Zidedevovozez/Fenetres/LigneFondue.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace Zidedevovozez {

LigneFondue::LigneFondue(const Bureau& bureau, QFont police, RozuriruveUI::Color couleur, QString texte,
                         QWidget* parent)
    : QWidget(parent), bureau_(bureau), police_(std::move(police)), couleur_(std::move(couleur)),
      texte_(std::move(texte)), fondu_(bureau.images, 1)
{
    setAttribute(Qt::WA_TranslucentBackground);
    fondu_.surChangement = [this] { update(); };
}

void LigneFondue::changer(const QString& texte)
{
    if (texte == texte_) return;
    // A change during a fade drops the older text at once: only the latest two are kept.
    ancien_ = texte_;
    texte_ = texte;
    fondu_.fixer(0);
    const auto animation = RozuriruveUI::Motion::adapt(
        RozuriruveUI::Animation::enCourbe(dureeFondu, RozuriruveUI::Animation::Courbe::easeInOut),
        bureau_.apparence.reduireMouvements());
    fondu_.animer(1, animation);
    updateGeometry();
}

QSize LigneFondue::sizeHint() const
{
    const QFontMetricsF mesure(police_);
    // `ancien_` is kept after the fade, so the width still covers it until the next change.
    const double largeur = std::max(mesure.horizontalAdvance(texte_), mesure.horizontalAdvance(ancien_));
    return {static_cast<int>(std::ceil(largeur)), static_cast<int>(std::ceil(mesure.height()))};
}

void LigneFondue::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::TextAntialiasing);
    peintre.setFont(police_);
    peintre.setPen(couleur_.resoudre(this));
    const double f = std::clamp(fondu_.valeur(), 0.0, 1.0);
    if (f < 1 && !ancien_.isEmpty()) {
        // At f = 0.25 the old text is drawn at 0.75, the new at 0.25.
        peintre.setOpacity(1 - f);
        peintre.drawText(rect(), Qt::AlignCenter, ancien_);
    }
    peintre.setOpacity(f);
    peintre.drawText(rect(), Qt::AlignCenter, texte_);
}

} // namespace Zidedevovozez
