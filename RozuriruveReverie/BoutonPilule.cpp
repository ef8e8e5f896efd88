/*
 * Draws the two pill buttons of the layer, filled and outlined, from one style class told apart by
 * a flag. The style measures the label to give the button its width, then paints capsule, outline
 * and label from the colours chosen for its kind and role. Measuring and painting ask for the same
 * font, so a change to one must be made to the other or the label will no longer fit its margins.
 */
#include "RozuriruveReverie/BoutonPilule.hpp"

#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveUI/Theme.hpp"

#include <QPainter>

namespace RozuriruveReverie {

namespace {

constexpr double opaciteBord = 0.1;

} // namespace

// Built on the first call and shared by every later caller; the style is const, so no button can
// alter it for the others.
std::shared_ptr<const RozuriruveUI::ButtonStyle> BoutonPilule::pilulePleine()
{
    static const auto style = std::make_shared<const BoutonPilule>(true);
    return style;
}

std::shared_ptr<const RozuriruveUI::ButtonStyle> BoutonPilule::piluleContour()
{
    static const auto style = std::make_shared<const BoutonPilule>(false);
    return style;
}

// The role counts only for an outlined pill, whose text turns to the danger colour when
// destructive.
BoutonPilule::Couleurs BoutonPilule::couleurs(bool plein, ButtonRole role)
{
    if (plein) return {Reverie::action(), std::nullopt, Reverie::surAction()};
    return {Reverie::papier(), Reverie::encre().opacite(opaciteBord),
            role == ButtonRole::destructive ? Color::danger() : Reverie::encre()};
}

QSizeF BoutonPilule::size(const ButtonLabel& label, const QWidget&) const
{
    // A label 60 points wide gives a pill of 60 + 2 * 20 = 100 points; the label's own height is
    // not used.
    const QSizeF etiquette =
        RozuriruveUI::tailleEtiquette(label, RozuriruveUI::Theme::themeFont(tailleTexte, poidsTexte));
    return {etiquette.width() + 2 * marge, hauteur_};
}

void BoutonPilule::paint(QPainter& peintre, const QRectF& rect, const ButtonLabel& label, const ButtonState& state,
                         const QWidget& widget) const
{
    const Couleurs c = couleurs(plein_, state.role);
    peintre.fillPath(RozuriruveUI::capsule(rect), c.fond.resoudre(&widget));
    // The 1 point pen straddles its path, so the path is drawn in by half a point to keep the
    // whole stroke inside the rectangle.
    if (c.bord)
        peintre.strokePath(RozuriruveUI::capsule(rect.adjusted(0.5, 0.5, -0.5, -0.5)),
                           QPen(c.bord->resoudre(&widget), 1));
    RozuriruveUI::peindreEtiquette(peintre, rect, label, RozuriruveUI::Theme::themeFont(tailleTexte, poidsTexte),
                                   c.texte.resoudre(&widget));
}

} // namespace RozuriruveReverie
