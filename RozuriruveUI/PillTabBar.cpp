/*
 * Gives SlidingPillBar the tab size and the painting of an icon-only bar, through overrides for
 * the track, the pill and the tabs. Colours are resolved at each paint, not stored. The shorter
 * constructor supplies the application's environment and the shared hint panel, then delegates to
 * the longer one.
 */
#include "RozuriruveUI/PillTabBar.hpp"

#include "RozuriruveUI/ButtonStyle.hpp"
#include "RozuriruveUI/HintPanel.hpp"
#include "RozuriruveUI/Icone.hpp"

#include <QPainter>

namespace RozuriruveUI {

PillTabBar::PillTabBar(std::vector<Tab> tabs, std::optional<std::string> selection, QWidget* parent)
    : PillTabBar(std::move(tabs), std::move(selection), Environnement::application(), HintPanel::shared(), parent)
{}

PillTabBar::PillTabBar(std::vector<Tab> tabs, std::optional<std::string> selection, Environnement environnement,
                       HintPanel& panneau, QWidget* parent)
    : SlidingPillBar(std::move(tabs), std::move(selection), environnement, panneau, parent)
{
    // By now virtual calls reach this class's overrides, which they would not do from the base
    // constructor.
    installer();
}

// The result is 42 by 26 for every tab, selected or not.
QSizeF PillTabBar::tabSize(const Tab&, bool) const
{
    // The least room a tab asks for; tabs share whatever width the bar is given.
    return {hauteurOnglet + 2 * 8, hauteurOnglet};
}

void PillTabBar::paintTrack(QPainter& peintre, const QRectF& rect) const
{
    peintre.fillPath(capsule(rect), Color::panel().resoudre(this));
}

void PillTabBar::paintPill(QPainter& peintre, const QRectF& rect) const
{
    peintre.fillPath(capsule(rect), Color::ctaFill().resoudre(this));
}

void PillTabBar::paintTab(QPainter& peintre, const QRectF& rect, const Tab& tab, double selected,
                          const QWidget& widget) const
{
    const QColor couleur = melange(Color::inkMuted().resoudre(&widget), Color::ctaText().resoudre(&widget), selected);
    // Grows in step with the colour blend: selected at 0.5 gives a scale of 1.04 and an icon 16.64
    // wide.
    const double echelle = 1 + (echelleSelection - 1) * selected;
    const double cote = tailleIcone * echelle;
    const QRectF cadre(rect.center().x() - cote / 2, rect.center().y() - cote / 2, cote, cote);
    Image::flex(tab.icon).dessiner(peintre, cadre, couleur);
}

} // namespace RozuriruveUI

#include "moc_PillTabBar.cpp"
