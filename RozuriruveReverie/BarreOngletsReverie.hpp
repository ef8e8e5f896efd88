#pragma once

#include "RozuriruveUI/SlidingPillBar.hpp"

namespace RozuriruveReverie {

using RozuriruveUI::Tab;

/// The sky layer's tab bar: tabs with an icon and a name, each at its own size (12 points each side, 28 high),
/// on a paper capsule outlined with ink at 7 %; the selected tab's name turns to weight 500 in the text colour of
/// a full pill, on a pill of the action colour that slides from tab to tab. The bar takes its own size. Hints
/// show for a tab other than the selected one.
class BarreOngletsReverie : public RozuriruveUI::SlidingPillBar
{
    Q_OBJECT

public:
    BarreOngletsReverie(std::vector<Tab> onglets, std::optional<std::string> selection, QWidget* parent = nullptr);
    BarreOngletsReverie(std::vector<Tab> onglets, std::optional<std::string> selection,
                        RozuriruveUI::Environnement environnement, RozuriruveUI::HintPanel& panneau,
                        QWidget* parent = nullptr);

    static constexpr double hauteurOnglet = 28;
    static constexpr double margeOnglet = 12;
    static constexpr double tailleIcone = 16;
    static constexpr double ecartIcone = 7;
    static constexpr double tailleTexte = 13;

protected:
    QSizeF tabSize(const Tab& tab, bool selected) const override;
    bool tabsShareWidth() const override { return false; }
    double initialWidth() const override { return 400; }
    bool hintOnSelectedTab() const override { return false; }
    void paintTrack(QPainter& peintre, const QRectF& rect) const override;
    void paintPill(QPainter& peintre, const QRectF& rect) const override;
    void paintTab(QPainter& peintre, const QRectF& rect, const Tab& tab, double selected,
                  const QWidget& widget) const override;
};

} // namespace RozuriruveReverie
