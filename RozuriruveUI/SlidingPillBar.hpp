#pragma once

#include "RozuriruveUI/Animated.hpp"
#include "RozuriruveUI/Environnement.hpp"
#include "RozuriruveUI/HoverHint.hpp"
#include "RozuriruveUI/ScreenAnchor.hpp"
#include "RozuriruveUI/Tab.hpp"

#include <QWidget>
#include <optional>
#include <vector>

class QAbstractButton;

namespace RozuriruveUI {

class HintPanel;

/// What every tab bar of the interface shares: a row of tabs on a capsule track, 3 points inside it and 2 points
/// apart; the selected tab sits on a pill that slides from tab to tab when the user picks another (the snappy
/// spring, or a 0.15 s ease-out under reduced motion); resting the pointer on a tab for 0.35 s opens the shared
/// hint panel below the bar, centred on the whole bar, with the tab's name and description, at most 240 points
/// wide. A selection that is not among the tabs draws no pill. Each tab is a child button, so accessibility lists
/// the tabs with their names, descriptions and selected state.
///
/// A concrete bar says how its tabs are sized and painted. Main thread only.
class SlidingPillBar : public QWidget
{
    Q_OBJECT

public:
    ~SlidingPillBar() override;

    const std::vector<Tab>& tabs() const { return tabs_; }
    const std::optional<std::string>& selection() const { return selection_; }
    /// Selects `id` from the owner's side, at once and without telling `selectionChanged`.
    void setSelection(std::optional<std::string> id);

    /// The tabs' rectangles in the bar, in order, for its current size.
    std::vector<QRectF> tabRects() const;
    /// The pill as drawn now; absent when the selection is not among the tabs.
    std::optional<QRectF> pillRect() const;
    /// The button of a tab.
    QAbstractButton* tabButton(const std::string& id) const;
    const HoverHint& hover() const { return survol_; }
    const ScreenAnchor& anchor() const { return anchor_; }
    /// The bar's width as last laid out (a starting value until then).
    double measuredWidth() const { return largeurMesuree_; }

    /// The hint's width for a bar of `largeur`.
    static double hintWidth(double largeur);
    /// `n` tabs sharing a bar of `largeur`, each `hauteur` high.
    static std::vector<QRectF> partager(double largeur, std::size_t n, double hauteur);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr double marge = 3;
    static constexpr double espacement = 2;
    static constexpr double delaiBulle = 0.35;
    static constexpr double largeurBulleMax = 240;

signals:
    /// The user picked another tab.
    void selectionChanged(const QString& id);

protected:
    SlidingPillBar(std::vector<Tab> tabs, std::optional<std::string> selection, Environnement environnement,
                   HintPanel& panneau, QWidget* parent);

    /// The look of a concrete bar.
    virtual QSizeF tabSize(const Tab& tab, bool selected) const = 0;
    virtual bool tabsShareWidth() const = 0;
    virtual double initialWidth() const = 0;
    virtual bool hintOnSelectedTab() const = 0;
    virtual void paintTrack(QPainter& peintre, const QRectF& rect) const = 0;
    virtual void paintPill(QPainter& peintre, const QRectF& rect) const = 0;
    /// `selected` is the tab's selection level, from 0 to 1 as the pill moves to it or away.
    virtual void paintTab(QPainter& peintre, const QRectF& rect, const Tab& tab, double selected,
                          const QWidget& widget) const = 0;

    /// To be called by a concrete bar once it is fully built.
    void installer();

    void paintEvent(QPaintEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;
    void hideEvent(QHideEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    class Bouton;
    friend class Bouton;

    void choisir(const std::string& id);
    void disposer(bool animer);
    std::optional<std::size_t> indexSelection() const;
    void mettreAJourBulle();
    void entrer(const std::string& id);
    void sortir(const std::string& id);

    std::vector<Tab> tabs_;
    std::optional<std::string> selection_;
    Environnement environnement_;
    HintPanel& panneau_;
    std::vector<Bouton*> boutons_;
    Animated<QRectF> pilule_;
    bool piluleVisible_ = false;
    HoverHint survol_;
    ScreenAnchor anchor_;
    double largeurMesuree_ = 0;
};

} // namespace RozuriruveUI
