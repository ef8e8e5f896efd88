#pragma once

#include "RozuriruveUI/SlidingPillBar.hpp"

namespace RozuriruveUI {

/// The kit's icon tab bar: icon-only tabs sharing the bar's width equally on a capsule of the panel colour, at
/// least 26 points high; the selected tab's icon turns to the call-to-action text colour, grows to 1.08, and sits
/// on a pill of the call-to-action fill. Its hints come 0.35 s after the pointer rests on a tab that has a
/// description, selected or not.
class PillTabBar : public SlidingPillBar
{
    Q_OBJECT

public:
    PillTabBar(std::vector<Tab> tabs, std::optional<std::string> selection, QWidget* parent = nullptr);
    PillTabBar(std::vector<Tab> tabs, std::optional<std::string> selection, Environnement environnement,
               HintPanel& panneau, QWidget* parent = nullptr);

    static constexpr double hauteurOnglet = 26;
    static constexpr double tailleIcone = 16;
    static constexpr double echelleSelection = 1.08;

protected:
    QSizeF tabSize(const Tab& tab, bool selected) const override;
    bool tabsShareWidth() const override { return true; }
    double initialWidth() const override { return 280; }
    bool hintOnSelectedTab() const override { return true; }
    void paintTrack(QPainter& peintre, const QRectF& rect) const override;
    void paintPill(QPainter& peintre, const QRectF& rect) const override;
    void paintTab(QPainter& peintre, const QRectF& rect, const Tab& tab, double selected,
                  const QWidget& widget) const override;
};

} // namespace RozuriruveUI
