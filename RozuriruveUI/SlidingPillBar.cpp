/*
 * Lays out tabs as child buttons over a track and a pill that the bar paints beneath them. A click
 * goes from the button to choisir, which updates the selection, eases the tabs' levels, slides the
 * pill and then emits the signal; setSelection does the same work for the owner without the
 * signal. Pointer moves are caught by an event filter, feed a hover state and end in one function
 * that shows or hides the shared hint. Tabs, buttons and rectangles are parallel lists sharing one
 * index. A concrete bar must call installer once built, since the layout relies on its virtual
 * methods.
 */
#include "RozuriruveUI/SlidingPillBar.hpp"

#include "RozuriruveUI/HintBubble.hpp"
#include "RozuriruveUI/HintPanel.hpp"

#include <QAbstractButton>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace RozuriruveUI {

/// A tab: a checkable button (checked while selected, for accessibility) that the bar paints, whose selection
/// level eases with the pill. A click asks the bar to select it; it never unchecks itself.
class SlidingPillBar::Bouton : public QAbstractButton
{
public:
    // Keeps an index rather than a copy of the tab, so the bar's list must keep its order and size
    // for as long as the button lives.
    Bouton(SlidingPillBar& barre, std::size_t index)
        : QAbstractButton(&barre), barre_(barre), index_(index), niveau_(barre.environnement_.horloge, 0)
    {
        const Tab& tab = barre.tabs_[index];
        setCheckable(true);
        setAttribute(Qt::WA_Hover);
        setAccessibleName(tab.label);
        setAccessibleDescription(tab.detail.value_or(QString()));
        setFocusPolicy(Qt::TabFocus);
        niveau_.surChangement = [this] { update(); };
        connect(this, &QAbstractButton::clicked, this, [this] { barre_.choisir(barre_.tabs_[index_].id); });
    }

    // Sets the checked state at once in both cases; the animation concerns just the painted level.
    // A null animation makes the level jump to its end.
    void marquer(bool selectionne, const Animation* animation)
    {
        setChecked(selectionne);
        if (animation != nullptr)
            niveau_.animer(selectionne ? 1 : 0, *animation);
        else
            niveau_.fixer(selectionne ? 1 : 0);
    }
    double niveau() const { return niveau_.valeur(); }

protected:
    // Qt calls this on a click to toggle the button. Left empty, it leaves the checked state to
    // marquer, so clicking the selected tab does not uncheck it.
    void nextCheckState() override {}
    void paintEvent(QPaintEvent*) override
    {
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::Antialiasing);
        barre_.paintTab(peintre, QRectF(rect()), barre_.tabs_[index_], niveau_.valeur(), *this);
    }
    bool hitButton(const QPoint& position) const override
    {
        const QRectF cadre(rect());
        // Half the shorter side makes a capsule: a tab of 60 by 24 gets a radius of 12, and a
        // click in its extreme corner misses it.
        const double rayon = std::min(cadre.width(), cadre.height()) / 2;
        QPainterPath forme;
        forme.addRoundedRect(cadre, rayon, rayon);
        return forme.contains(QPointF(position));
    }

private:
    SlidingPillBar& barre_;
    std::size_t index_;
    Animated<double> niveau_;
};

// Creates no button yet: the concrete bar's overrides cannot be reached while this base is being
// built. The panel is held by reference and used again in the destructor, so it must outlive the
// bar.
SlidingPillBar::SlidingPillBar(std::vector<Tab> tabs, std::optional<std::string> selection, Environnement environnement,
                               HintPanel& panneau, QWidget* parent)
    : QWidget(parent), tabs_(std::move(tabs)), selection_(std::move(selection)), environnement_(environnement),
      panneau_(panneau), pilule_(environnement.horloge, QRectF()), anchor_(this)
{
    setAttribute(Qt::WA_TranslucentBackground);
    pilule_.surChangement = [this] { update(); };
}

SlidingPillBar::~SlidingPillBar()
{
    // The anchor given to the panel is a member about to disappear, so the hint is closed first.
    panneau_.hide(&anchor_);
}

void SlidingPillBar::installer()
{
    // Stands in for the real width, which bounds the hint, until the first resize.
    largeurMesuree_ = initialWidth();
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        auto* bouton = new Bouton(*this, i);
        bouton->installEventFilter(this);
        // An absent selection equals no identifier, not even an empty one, so no tab is marked
        // then.
        bouton->marquer(selection_ == tabs_[i].id, nullptr);
        boutons_.push_back(bouton);
    }
    setSizePolicy(tabsShareWidth() && !tabs_.empty() ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    disposer(false);
}

double SlidingPillBar::hintWidth(double largeur)
{
    // A bar 180 wide gives 180; one 400 wide gives 240.
    return std::min(largeur, largeurBulleMax);
}

std::vector<QRectF> SlidingPillBar::partager(double largeur, std::size_t n, double hauteur)
{
    std::vector<QRectF> cadres;
    // Must come first: n - 1 is unsigned and would wrap around at zero, and the share would divide
    // by zero.
    if (n == 0) return cadres;
    // For 310 and three tabs: 310 - 6 - 4 = 300, so 100 each, starting at 3, 105 and 207 and
    // ending at 307, which leaves the right margin of 3.
    const double interieur = largeur - 2 * marge - espacement * static_cast<double>(n - 1);
    // A bar too narrow for its margins and gaps gives tabs of width zero, not negative ones.
    const double chacun = std::max(0.0, interieur / static_cast<double>(n));
    for (std::size_t i = 0; i < n; ++i)
        cadres.emplace_back(marge + static_cast<double>(i) * (chacun + espacement), marge, chacun, hauteur);
    return cadres;
}

std::vector<QRectF> SlidingPillBar::tabRects() const
{
    if (tabsShareWidth()) {
        double hauteur = 0;
        // Tabs that share the width also share the height of the tallest. The selected tab is
        // measured as selected, since a concrete bar may size it differently.
        for (const Tab& tab : tabs_)
            hauteur = std::max(hauteur, tabSize(tab, selection_ == tab.id).height());
        return partager(width(), tabs_.size(), hauteur);
    }
    std::vector<QRectF> cadres;
    double x = marge;
    for (const Tab& tab : tabs_) {
        const QSizeF taille = tabSize(tab, selection_ == tab.id);
        cadres.emplace_back(x, marge, taille.width(), taille.height());
        x += taille.width() + espacement;
    }
    return cadres;
}

QSize SlidingPillBar::sizeHint() const
{
    double largeur = 2 * marge, hauteur = 0;
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        const QSizeF taille = tabSize(tabs_[i], selection_ == tabs_[i].id);
        // The gap is counted before every tab but the first: widths 40.5 and 50 give 6 + 40.5 + 2
        // + 50 = 98.5, rounded up to 99 so that nothing is cut.
        largeur += taille.width() + (i > 0 ? espacement : 0);
        hauteur = std::max(hauteur, taille.height());
    }
    return {static_cast<int>(std::ceil(largeur)), static_cast<int>(std::ceil(hauteur + 2 * marge))};
}

QSize SlidingPillBar::minimumSizeHint() const
{
    // Tabs sharing the width can shrink to nothing, which leaves just the two margins; tabs with
    // their own widths cannot shrink.
    return tabsShareWidth() ? QSize(static_cast<int>(2 * marge), sizeHint().height()) : sizeHint();
}

std::optional<std::size_t> SlidingPillBar::indexSelection() const
{
    for (std::size_t i = 0; i < tabs_.size(); ++i)
        if (selection_ == tabs_[i].id) return i;
    return std::nullopt;
}

std::optional<QRectF> SlidingPillBar::pillRect() const
{
    if (!piluleVisible_) return std::nullopt;
    return pilule_.valeur();
}

QAbstractButton* SlidingPillBar::tabButton(const std::string& id) const
{
    for (std::size_t i = 0; i < tabs_.size(); ++i)
        if (tabs_[i].id == id) return boutons_[i];
    return nullptr;
}

void SlidingPillBar::setSelection(std::optional<std::string> id)
{
    if (id == selection_) return;
    selection_ = std::move(id);
    for (std::size_t i = 0; i < boutons_.size(); ++i)
        boutons_[i]->marquer(selection_ == tabs_[i].id, nullptr);
    // The size hint depends on which tab is selected, so the parent layout must be told.
    updateGeometry();
    disposer(false);
}

void SlidingPillBar::choisir(const std::string& id)
{
    // Picking the selected tab again writes the same value: nothing to see.
    if (selection_ == id) return;
    // Read before the selection changes: without a pill there is no place to slide from, and the
    // new one appears directly on its tab.
    const bool avaitPilule = indexSelection().has_value();
    selection_ = id;
    const Animation animation = Motion::adapt(Motion::snappy, environnement_.apparence.reduireMouvements());
    for (std::size_t i = 0; i < boutons_.size(); ++i)
        boutons_[i]->marquer(selection_ == tabs_[i].id, &animation);
    updateGeometry();
    disposer(avaitPilule);
    // Emitted last, when selection, levels and pill target already agree, so a receiver sees a
    // consistent bar.
    emit selectionChanged(QString::fromStdString(id));
}

void SlidingPillBar::disposer(bool animer)
{
    const auto cadres = tabRects();
    // Widgets need whole coordinates: a share from 3 to 106.33 becomes a button from 3 to 107,
    // while the pill keeps the exact rectangle.
    for (std::size_t i = 0; i < boutons_.size(); ++i)
        boutons_[i]->setGeometry(cadres[i].toAlignedRect());
    const auto index = indexSelection();
    piluleVisible_ = index.has_value();
    if (index) {
        const QRectF cible = cadres[*index];
        if (animer)
            pilule_.animer(cible, Motion::adapt(Motion::snappy, environnement_.apparence.reduireMouvements()));
        else if (pilule_.enMouvement())
            pilule_.animer(cible, Motion::adapt(Motion::snappy, environnement_.apparence.reduireMouvements()));
        else
            pilule_.fixer(cible);
    }
    update();
}

void SlidingPillBar::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    paintTrack(peintre, QRectF(rect()));
    // Children are painted after their parent, so the tabs' titles come out above the pill.
    if (piluleVisible_) paintPill(peintre, pilule_.valeur());
}

void SlidingPillBar::resizeEvent(QResizeEvent* evenement)
{
    QWidget::resizeEvent(evenement);
    largeurMesuree_ = width();
    disposer(false);
}

void SlidingPillBar::hideEvent(QHideEvent* evenement)
{
    QWidget::hideEvent(evenement);
    panneau_.hide(&anchor_);
}

bool SlidingPillBar::eventFilter(QObject* objet, QEvent* evenement)
{
    for (std::size_t i = 0; i < boutons_.size(); ++i) {
        if (objet != boutons_[i]) continue;
        if (evenement->type() == QEvent::Enter)
            entrer(tabs_[i].id);
        else if (evenement->type() == QEvent::Leave)
            sortir(tabs_[i].id);
    }
    // Enter and Leave are observed, not consumed: the button still receives them for its own hover
    // handling.
    return QWidget::eventFilter(objet, evenement);
}

void SlidingPillBar::entrer(const std::string& id)
{
    survol_.enter(id);
    // Refreshed at once, without waiting for the delay, because the hovered tab has changed and a
    // hint may be showing for another.
    mettreAJourBulle();
    // Never cancelled: the hover state is what makes a late delay harmless.
    environnement_.planificateur.apres(delaiBulle, [moi = QPointer<SlidingPillBar>(this), id] {
        // The delay can outlast the bar, in which case the guarded pointer is null.
        if (!moi) return;
        // Rebuilding the hint is worthwhile just when this delay changed whether it shows.
        const bool avant = moi->survol_.hintShown;
        moi->survol_.delayEnded(id);
        if (moi->survol_.hintShown != avant) moi->mettreAJourBulle();
    });
}

void SlidingPillBar::sortir(const std::string& id)
{
    const HoverHint avant = survol_;
    survol_.leave(id);
    // A leave that changes nothing in the hover state does not touch the panel.
    if (!(survol_ == avant)) mettreAJourBulle();
}

void SlidingPillBar::mettreAJourBulle()
{
    const Tab* tab = nullptr;
    if (survol_.hintShown && survol_.hovered)
        for (const Tab& t : tabs_)
            if (t.id == *survol_.hovered) tab = &t;
    const bool surSelection = tab != nullptr && selection_ == tab->id;
    const auto cadre = anchor_.screenFrame();
    // The hint closes when no tab is due one, when the tab has no description, when it is the
    // selected tab and the bar wants none there, or when the bar has no place on screen.
    if (tab == nullptr || !tab->detail || (surSelection && !hintOnSelectedTab()) || !cadre) {
        panneau_.hide(&anchor_);
        return;
    }
    auto bulle = std::make_unique<HintBubble>(tab->label, *tab->detail, std::nullopt, hintWidth(largeurMesuree_));
    panneau_.show(std::move(bulle), *cadre, true, &anchor_, window());
}

} // namespace RozuriruveUI

#include "moc_SlidingPillBar.cpp"
