/*
 * Draws a tab bar in the Reverie colours: a capsule track, a sliding pill and, on each tab, an
 * icon followed by its name. The base class holds the tabs and the selection; this class supplies
 * the size of a tab and the painting of each layer. Measuring and painting build the name through
 * the same helper and use the same icon and gap constants, so a change to one must be made in the
 * other or the contents no longer fit their tab.
 */
#include "RozuriruveReverie/BarreOngletsReverie.hpp"

#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveUI/ButtonStyle.hpp"
#include "RozuriruveUI/HintPanel.hpp"
#include "RozuriruveUI/Icone.hpp"
#include "RozuriruveUI/MiseEnPageTexte.hpp"
#include "RozuriruveUI/Theme.hpp"

#include <QPainter>

namespace RozuriruveReverie {

namespace {

constexpr double opaciteBord = 0.07;

// The selected name is set in weight 500 instead of 400, which can change its width; hence the
// flag is needed for measuring as well as for painting.
RozuriruveUI::MiseEnPageTexte nom(const Tab& tab, bool selectionne)
{
    RozuriruveUI::OptionsTexte options;
    options.police = RozuriruveUI::Theme::themeFont(BarreOngletsReverie::tailleTexte, selectionne ? 500 : 400);
    options.lignesMax = 1;
    return RozuriruveUI::MiseEnPageTexte(tab.label, options, -1);
}

} // namespace

BarreOngletsReverie::BarreOngletsReverie(std::vector<Tab> onglets, std::optional<std::string> selection,
                                         QWidget* parent)
    : BarreOngletsReverie(std::move(onglets), std::move(selection), RozuriruveUI::Environnement::application(),
                          RozuriruveUI::HintPanel::shared(), parent)
{}

BarreOngletsReverie::BarreOngletsReverie(std::vector<Tab> onglets, std::optional<std::string> selection,
                                         RozuriruveUI::Environnement environnement, RozuriruveUI::HintPanel& panneau,
                                         QWidget* parent)
    : SlidingPillBar(std::move(onglets), std::move(selection), environnement, panneau, parent)
{
    // Called from this body, where virtual calls already reach this class; from the base
    // constructor they would not. The shorter constructor delegates here, so it runs once either
    // way.
    installer();
}

QSizeF BarreOngletsReverie::tabSize(const Tab& tab, bool selected) const
{
    return {2 * margeOnglet + tailleIcone + ecartIcone + nom(tab, selected).taille().width(), hauteurOnglet};
}

void BarreOngletsReverie::paintTrack(QPainter& peintre, const QRectF& rect) const
{
    peintre.fillPath(RozuriruveUI::capsule(rect), Reverie::papier().resoudre(this));
    // A stroke of width 1 lies half on each side of its path; the half-unit inset keeps it inside
    // `rect`.
    peintre.strokePath(RozuriruveUI::capsule(rect.adjusted(0.5, 0.5, -0.5, -0.5)),
                       QPen(Reverie::encre().opacite(opaciteBord).resoudre(this), 1));
}

void BarreOngletsReverie::paintPill(QPainter& peintre, const QRectF& rect) const
{
    peintre.fillPath(RozuriruveUI::capsule(rect), Reverie::action().resoudre(this));
}

void BarreOngletsReverie::paintTab(QPainter& peintre, const QRectF& rect, const Tab& tab, double selected,
                                   const QWidget& widget) const
{
    // The weight changes with the selection itself; the colour eases with the pill.
    const bool selectionne = selected >= 0.5;
    // Resolved for the widget being painted, which the caller passes and which need not be this
    // bar.
    const QColor couleur =
        RozuriruveUI::melange(Reverie::ardoise().resoudre(&widget), Reverie::surAction().resoudre(&widget), selected);
    const RozuriruveUI::MiseEnPageTexte texte = nom(tab, selectionne);
    // The width from `tabSize` without its two margins. Centring it keeps the margins equal:
    // contents 60 wide in a tab 100 wide start 20 from its left edge.
    const double largeur = tailleIcone + ecartIcone + texte.taille().width();
    const double x = rect.center().x() - largeur / 2;
    RozuriruveUI::Image::flex(tab.icon).dessiner(
        peintre, QRectF(x, rect.center().y() - tailleIcone / 2, tailleIcone, tailleIcone), couleur);
    // Icon and text are each centred on the tab's middle by their own height, so they stay aligned
    // when the heights differ.
    texte.dessiner(peintre, QPointF(x + tailleIcone + ecartIcone, rect.center().y() - texte.taille().height() / 2),
                   couleur);
}

} // namespace RozuriruveReverie

#include "moc_BarreOngletsReverie.cpp"
