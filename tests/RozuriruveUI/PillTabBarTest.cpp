/*
 * Tests the tab bar from its hover rules up to real clicks in a shown window. The hover state and
 * the sharing of the width are checked first as plain values, without a widget. The fixture then
 * puts bars in a window and advances the clock by hand, so the pill's slide and the hint's delay
 * can be examined midway. Bars share one hint panel, which remembers its owner, and the last test
 * relies on that to tell a bar's own bubble from another's.
 */
#include "RozuriruveUI/PillTabBar.hpp"

#include "Plateforme/EcransQt.hpp"
#include "RozuriruveUI/HintBubble.hpp"
#include "RozuriruveUI/HintPanel.hpp"
#include "RozuriruveUI/support/Kit.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QAbstractButton>
#include <QAccessible>
#include <QEnterEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace RozuriruveUI;

namespace {

// The rows run on a single HoverHint, so each one starts from the state the previous row left;
// moving or removing a row changes what the later ones mean.
TEST(HoverHintTest, LeTableauDesEtatsDuSurvol)
{
    struct Pas
    {
        const char* evenement;
        std::function<void(HoverHint&)> faire;
        std::optional<std::string> survole;
        bool bulle;
    };
    auto entre = [](const char* t) { return [t](HoverHint& h) { h.enter(t); }; };
    auto sort = [](const char* t) { return [t](HoverHint& h) { h.leave(t); }; };
    auto delai = [](const char* t) { return [t](HoverHint& h) { h.delayEnded(t); }; };
    // Two rules are at work. Entering u while t's bubble is up moves the bubble at once, without a
    // new delay, and the later leave of t is ignored because u is now hovered. A delay counts only
    // if its name is still the hovered one, so a late timer for t can neither show u early nor
    // bring back a bubble after the pointer has gone.
    const Pas pas[] = {
        {"entre dans t", entre("t"), "t", false},
        {"0,35 s passées sur t", delai("t"), "t", true},
        {"entre dans u avant de quitter t", entre("u"), "u", true},
        {"t est quitté ensuite : rien", sort("t"), "u", true},
        {"le délai de u finit : rien de neuf", delai("u"), "u", true},
        {"quitte u", sort("u"), std::nullopt, false},
        {"entre dans t", entre("t"), "t", false},
        {"entre dans u avant de quitter t", entre("u"), "u", false},
        {"le délai tardif de t ne fait rien", delai("t"), "u", false},
        {"le délai de u montre u", delai("u"), "u", true},
        {"quitte u puis entre dans t", sort("u"), std::nullopt, false},
        {"entre dans t", entre("t"), "t", false},
        {"quitte t avant 0,35 s", sort("t"), std::nullopt, false},
        {"le délai tardif de t ne fait rien", delai("t"), std::nullopt, false},
    };
    HoverHint h;
    for (const Pas& p : pas) {
        SCOPED_TRACE(p.evenement);
        p.faire(h);
        EXPECT_EQ(h.hovered, p.survole);
        EXPECT_EQ(h.hintShown, p.bulle);
    }
}

TEST(PillTabBarGeometrieTest, LesOngletsSePartagentLaLargeur)
{
    // 300 less a margin of 3 at each end and two gaps of 2 leaves 290 to share, about 96.67 a tab;
    // the last one ends at 297.
    const auto trois = SlidingPillBar::partager(300, 3, 26);
    ASSERT_EQ(trois.size(), 3u);
    double total = 0;
    for (const QRectF& r : trois) {
        EXPECT_NEAR(r.width(), 290.0 / 3, 1e-9);
        EXPECT_EQ(r.height(), 26);
        EXPECT_EQ(r.y(), 3);
        total += r.width();
    }
    EXPECT_NEAR(total, 290, 1e-9);
    EXPECT_EQ(trois[0].x(), 3);
    EXPECT_NEAR(trois[1].x(), trois[0].right() + 2, 1e-9);
    EXPECT_NEAR(trois[2].right(), 297, 1e-9);
    EXPECT_TRUE(SlidingPillBar::partager(300, 0, 26).empty());
    // The hint takes the bar's width up to a cap of 240.
    EXPECT_EQ(SlidingPillBar::hintWidth(180), 180);
    EXPECT_EQ(SlidingPillBar::hintWidth(400), 240);
}

/// A bar in a window, on its own hint panel and clocks.
class PillTabBarTest : public Essai::TestKit
{
protected:
    // The bar is a child of fenetre_, which deletes it with the fixture unless a test deletes it
    // sooner.
    PillTabBar* creer(std::vector<Tab> tabs, std::optional<std::string> selection, int largeur = 300)
    {
        auto* barre = new PillTabBar(std::move(tabs), std::move(selection), environnement(), panneau_, &fenetre_);
        barre->setGeometry(20, 20, largeur, barre->sizeHint().height());
        fenetre_.resize(500, 200);
        fenetre_.show();
        // Qt keeps a child added to a window already on screen hidden until it is shown, which
        // matters when a test creates a second bar.
        barre->show();
        Essai::traiterEvenements();
        return barre;
    }

    Plateforme::EcransQt ecrans_;
    // Built from ecrans_, so it must stay declared after it.
    HintPanel panneau_{{ecrans_, apparence_, horloges_.horloge}};
    // Declared after the panel: the bars it holds are gone before the panel they call.
    QWidget fenetre_;
    // The order matters: tests read tabRects()[1] as "sons" and [2] as "reglages".
    const std::vector<Tab> tabs_ = {{"seance", "hourglass", "Séance", QString("La séance en cours.")},
                                    {"sons", "music-note-circle", "Sons", QString("Les bruits et ambiances.")},
                                    {"reglages", "cog", "Réglages", QString("Durées et notifications.")}};
};

TEST_F(PillTabBarTest, TroisOngletsSur300PointsEtUneBarreVideDe6Points)
{
    auto* barre = creer(tabs_, "sons");
    const auto cadres = barre->tabRects();
    ASSERT_EQ(cadres.size(), 3u);
    EXPECT_EQ(barre->height(), 32);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(barre->tabButton(tabs_[i].id)->geometry(), cadres[i].toAlignedRect());
    // At creation the pill is already in place, with no slide from elsewhere.
    ASSERT_TRUE(barre->pillRect());
    EXPECT_EQ(*barre->pillRect(), cadres[1]);

    auto* vide = new PillTabBar({}, std::nullopt, environnement(), panneau_, &fenetre_);
    // With no tab only the margins remain, 3 + 3 each way, and the fixed policy stops a layout
    // from stretching them.
    EXPECT_EQ(vide->sizeHint(), QSize(6, 6));
    EXPECT_EQ(vide->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_FALSE(vide->pillRect());
}

TEST_F(PillTabBarTest, UneSelectionQuiNEstPasUnOngletNeDessineAucunePilule)
{
    // An unknown selection is accepted and simply matches no tab.
    auto* barre = creer(tabs_, "ailleurs");
    EXPECT_FALSE(barre->pillRect());
    for (const Tab& t : tabs_)
        EXPECT_FALSE(barre->tabButton(t.id)->isChecked());
    // A click selects, and the pill appears at once on the tab.
    QAbstractButton* sons = barre->tabButton("sons");
    QTest::mouseClick(sons, Qt::LeftButton, {}, sons->rect().center());
    EXPECT_EQ(barre->selection(), "sons");
    ASSERT_TRUE(barre->pillRect());
    // No time passes between the click and this check: with no earlier pill to slide from, the
    // rectangle must be final already.
    EXPECT_EQ(*barre->pillRect(), barre->tabRects()[1]);
}

TEST_F(PillTabBarTest, LaPiluleGlisseDUnOngletALAutreEtSeulLeNouveauEstChoisi)
{
    auto* barre = creer(tabs_, "seance");
    std::vector<QString> choix;
    QObject::connect(barre, &SlidingPillBar::selectionChanged, [&](const QString& id) { choix.push_back(id); });
    const auto cadres = barre->tabRects();
    QAbstractButton* reglages = barre->tabButton("reglages");
    QTest::mouseClick(reglages, Qt::LeftButton, {}, reglages->rect().center());
    EXPECT_EQ(choix, (std::vector<QString>{"reglages"}));
    // Short enough to catch the pill strictly between the two tabs; the further second lets it
    // land exactly.
    avancer(0.05);
    const double x = barre->pillRect()->x();
    EXPECT_GT(x, cadres[0].x());
    EXPECT_LT(x, cadres[2].x());
    avancer(1);
    EXPECT_EQ(*barre->pillRect(), cadres[2]);
    // Read through the accessibility interface, so this checks what assistive tools are told and
    // not just the button's own flag.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(reglages)->state().checked);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(barre->tabButton("seance"))->state().checked);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(reglages)->text(QAccessible::Name), "Réglages");
    // The selected tab again: nothing to tell, nothing moves.
    QTest::mouseClick(reglages, Qt::LeftButton, {}, reglages->rect().center());
    EXPECT_EQ(choix.size(), 1u);
    EXPECT_EQ(*barre->pillRect(), cadres[2]);

    // Under reduced motion, a 0.15 s ease-out.
    apparence_.forcerReduction(true);
    QAbstractButton* seance = barre->tabButton("seance");
    QTest::mouseClick(seance, Qt::LeftButton, {}, seance->rect().center());
    // 0.1 s is still inside the 0.15 s curve, and 0.07 s more makes 0.17 s, past its end.
    avancer(0.1);
    EXPECT_LT(barre->pillRect()->x(), cadres[2].x());
    EXPECT_GT(barre->pillRect()->x(), cadres[0].x());
    avancer(0.07);
    EXPECT_EQ(*barre->pillRect(), cadres[0]);
}

TEST_F(PillTabBarTest, LaBulleVient035sApresEtSeCacheQuandOnQuitteLOnglet)
{
    // 180 is under the 240 cap, so the bubble should match the bar's width.
    auto* barre = creer(tabs_, "seance", 180);
    QAbstractButton* sons = barre->tabButton("sons");
    Essai::entrer(*sons);
    avancer(0.3);
    EXPECT_FALSE(panneau_.estVisible());
    // 0.3 + 0.06 = 0.36 s, just past the 0.35 s delay.
    avancer(0.06);
    ASSERT_TRUE(panneau_.estVisible());
    // The owner is an address used as an identity, here that of the bar's anchor.
    EXPECT_EQ(panneau_.owner(), &barre->anchor());
    // Below the bar, centred on the whole bar, as wide as the bar.
    EXPECT_EQ(panneau_.cadre().largeur, 180);
    const auto barreEcran = *barre->anchor().screenFrame();
    EXPECT_NEAR(panneau_.cadre().midX(), barreEcran.midX(), 1);
    // These screen frames count y upwards, so a bubble below the bar has its maximum y under the
    // bar's minimum.
    EXPECT_LT(panneau_.cadre().maxY(), barreEcran.minY());
    // The selected tab shows its hint too.
    Essai::sortir(*sons);
    // The clock has not moved since the pointer left: hiding has no delay.
    EXPECT_FALSE(panneau_.estVisible());
    Essai::entrer(*barre->tabButton("seance"));
    avancer(0.4);
    EXPECT_TRUE(panneau_.estVisible());
    Essai::sortir(*barre->tabButton("seance"));

    // A wide bar gives a 240-point bubble.
    barre->setGeometry(20, 20, 400, barre->height());
    Essai::traiterEvenements();
    Essai::entrer(*sons);
    avancer(0.4);
    EXPECT_EQ(panneau_.cadre().largeur, 240);
}

TEST_F(PillTabBarTest, SansDescriptionPasDeBulleEtUneBarreQuiDisparaitFermeLaSienne)
{
    std::vector<Tab> sansDetail = tabs_;
    for (Tab& t : sansDetail)
        t.detail.reset();
    auto* muette = creer(sansDetail, "seance");
    Essai::entrer(*muette->tabButton("sons"));
    // Well past the delay, so the missing bubble comes from the missing detail and not from a
    // wait.
    avancer(1);
    EXPECT_FALSE(panneau_.estVisible());
    delete muette;

    auto* barre = creer(tabs_, "seance");
    Essai::entrer(*barre->tabButton("sons"));
    avancer(0.4);
    ASSERT_TRUE(panneau_.estVisible());
    // The pointer never leaves the tab here; hiding the bar alone has to close the bubble.
    barre->hide();
    EXPECT_FALSE(panneau_.estVisible());

    // A hint opened by another owner stays when a bar goes.
    auto* autre = creer(tabs_, "seance");
    // Only its address serves, as an owner that is no bar's anchor.
    const int proprietaire = 0;
    panneau_.show(std::make_unique<HintBubble>("Autre", "Ailleurs."), {10, 10, 20, 20}, false, &proprietaire, nullptr);
    // This bar never opened a hint, so its destruction must leave the panel to the current owner.
    delete autre;
    EXPECT_TRUE(panneau_.estVisible());
    EXPECT_EQ(panneau_.owner(), &proprietaire);
}

} // namespace
