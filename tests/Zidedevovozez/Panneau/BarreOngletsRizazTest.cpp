/*
 * Checks the panel's tab bar through its public face: the measures derived from its height, the
 * painted pixels, the names given to assistive tools, the clicks and the sliding pill. A click
 * only emits a request; the pill and the checked state move when the owner calls setSelection,
 * with or without animation. The tests of motion and of hint delay advance the bench's time by
 * hand, so they wait for nothing real. Tabs are indexed in the order session, today, sounds,
 * settings.
 */
#include "Zidedevovozez/Panneau/BarreOngletsRizaz.hpp"

#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveUI/Hint.hpp"
#include "RozuriruveUI/support/Kit.hpp"
#include "Zidedevovozez/Panneau/support/BancPanneau.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QAbstractButton>
#include <QAccessible>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace Zidedevovozez;
namespace Reverie = RozuriruveReverie::Reverie;

namespace {

using BarreOngletsRizazTest = Essai::BancPanneau;

/// Whether a pixel is close to `couleur`.
bool proche(const QColor& a, const QColor& couleur)
{
    // Each channel may differ by up to 39, which accepts the blended edges of letters and icons.
    // Opacity is left to the caller.
    return std::abs(a.red() - couleur.red()) < 40 && std::abs(a.green() - couleur.green()) < 40 &&
           std::abs(a.blue() - couleur.blue()) < 40;
}

/// How many pixels of `zone` are near `couleur`.
int pixels(const QImage& image, const QRect& zone, const QColor& couleur)
{
    int n = 0;
    // Both bounds are included, as QRect's right and bottom are the last pixels inside: a zone 7
    // wide and 22 high gives 154 tests.
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x)
            n += proche(image.pixelColor(x, y), couleur) && qAlpha(image.pixel(x, y)) > 200 ? 1 : 0;
    return n;
}

// The today tab is the selected one, so index 1 is the wide tab and the other three share one
// size.
TEST_F(BarreOngletsRizazTest, SesMesuresSuiventSaHauteur)
{
    const struct
    {
        double hauteur;
        double marge;
        double icone;
        double police;
        // Size of a tab showing its icon alone: 8 wider than it is high, so 30 gives 38 by 30.
        QSize nonChoisi;
    } cas[] = {{30, 3, 15, 11, {38, 30}}, {36, 3, 15, 11, {44, 36}}, {40, 4, 18, 13, {48, 40}}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.hauteur);
        const auto m = BarreOngletsRizaz::mesures(c.hauteur);
        EXPECT_EQ(m.marge, c.marge);
        EXPECT_EQ(m.icone, c.icone);
        EXPECT_EQ(m.police, c.police);
        BarreOngletsRizaz barre(OngletRizaz::journee, c.hauteur, services());
        const auto cadres = barre.cadresOnglets();
        ASSERT_EQ(cadres.size(), 4u);
        // In the order of the tabs, 2 points apart, inside the bar's padding.
        EXPECT_EQ(cadres[0].topLeft(), QPointF(c.marge, c.marge));
        // Each frame is placed from its neighbour's right edge, because the selected tab's width
        // depends on its caption.
        for (std::size_t i = 1; i < 4; ++i)
            EXPECT_DOUBLE_EQ(cadres[i].left(), cadres[i - 1].right() + 2);
        for (std::size_t i : {0u, 2u, 3u})
            EXPECT_EQ(cadres[i].size().toSize(), c.nonChoisi);
        EXPECT_GT(cadres[1].width(), c.nonChoisi.width());
        EXPECT_EQ(cadres[1].height(), c.hauteur);
        // The padding counts above and below: 30 + 2 × 3 makes 36, and 40 + 2 × 4 makes 48.
        EXPECT_EQ(barre.sizeHint().height(), c.hauteur + 2 * c.marge);
        // The caption's width may be fractional, so the total is rounded up; rounding down would
        // cut the last tab's padding.
        EXPECT_EQ(barre.sizeHint().width(), std::ceil(cadres[3].right() + c.marge));
        EXPECT_EQ(barre.cadrePilule(), cadres[1]);
    }
}

// Reads the rendered image, since frames alone would not show whether a caption is painted or in
// which colour.
TEST_F(BarreOngletsRizazTest, SeulLOngletChoisiMontreSaLegendeSurLaPilule)
{
    BarreOngletsRizaz barre(OngletRizaz::seance, 30, services());
    Essai::montrer(barre, barre.sizeHint().width());
    const QImage image = Essai::rendu(barre);
    const auto cadres = barre.cadresOnglets();
    const QColor surPilule = Reverie::surPilule().pour(false);
    // The caption's letters, right of the icon, in the pill's text colour.
    const QRect legende = cadres[0].adjusted(12 + 15 + 7, 8, -14, -8).toRect();
    // A low threshold rather than an exact count, because the shape of the letters depends on the
    // font.
    EXPECT_GT(pixels(image, legende, surPilule), 10);
    // One pixel under the top edge, at mid-width: above the caption, so only the pill's own colour
    // can be there.
    EXPECT_EQ(image.pixelColor(cadres[0].toRect().center().x(), static_cast<int>(cadres[0].top()) + 1),
              Reverie::pilule().pour(false));
    // An unselected tab holds its icon alone: beside the icon's square, the bar's own paper.
    for (std::size_t i = 1; i < 4; ++i) {
        const QRectF& c = cadres[i];
        // Covers x from 2 to 8 inside the tab. A 15-wide icon centred in 38 starts at 11.5, so
        // nothing may be painted here and all 154 pixels must be paper.
        const QRect gauche(static_cast<int>(c.left()) + 2, static_cast<int>(c.top()) + 4, 7, 22);
        EXPECT_EQ(pixels(image, gauche, Reverie::papier().pour(false)), 7 * 22) << i;
        // Leaves a 16 by 16 square around the icon, which must hold at least one pixel of the soft
        // ink.
        EXPECT_GT(pixels(image, c.adjusted(11, 7, -11, -7).toRect(), Reverie::encreDouce().pour(false)), 0) << i;
    }
}

// Name and description must match the hint's title and detail, so that a screen reader and the
// bubble say the same thing.
TEST_F(BarreOngletsRizazTest, ChaqueOngletSeNommeEtSeulLeChoisiEstCoche)
{
    BarreOngletsRizaz barre(OngletRizaz::sons, 30, services());
    const struct
    {
        OngletRizaz onglet;
        const char* nom;
        const char* detail;
    } cas[] = {
        {OngletRizaz::seance, "Séance", "Lancer une séance, la suivre, la terminer."},
        {OngletRizaz::journee, "Aujourd'hui", "Tes séances du jour et ce que tu as mis de côté."},
        {OngletRizaz::sons, "Sons", "Les bruits et ambiances qui t'accompagnent."},
        {OngletRizaz::reglages, "Réglages", "Durées, apps qui te détournent, notifications, mascotte."},
    };
    for (const auto& c : cas) {
        QAbstractButton* bouton = barre.bouton(c.onglet);
        QAccessibleInterface* acces = QAccessible::queryAccessibleInterface(bouton);
        EXPECT_EQ(acces->text(QAccessible::Name), c.nom);
        EXPECT_EQ(acces->text(QAccessible::Description), c.detail);
        EXPECT_TRUE(acces->state().checkable);
        EXPECT_EQ(acces->state().checked, c.onglet == OngletRizaz::sons) << c.nom;
        // The hint is attached as a child object of the button, which is how it is found here.
        const auto* bulle = bouton->findChild<RozuriruveUI::HintModifier*>();
        ASSERT_NE(bulle, nullptr);
        EXPECT_EQ(bulle->hint().title, c.nom);
        EXPECT_EQ(bulle->hint().detail, c.detail);
        EXPECT_FALSE(bulle->hint().shortcut);
        EXPECT_EQ(bulle->hint().edge, RozuriruveUI::Edge::top);
    }
    // The accessible state must follow at once, and the former tab must lose its check.
    barre.setSelection(OngletRizaz::reglages, false);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(barre.bouton(OngletRizaz::sons))->state().checked);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(barre.bouton(OngletRizaz::reglages))->state().checked);
}

// Clicking the tab already selected emits too, so the owner can react to it.
TEST_F(BarreOngletsRizazTest, UnClicDemandeLOngletEtLaSelectionResteAuProprietaire)
{
    BarreOngletsRizaz barre(OngletRizaz::seance, 30, services());
    Essai::montrer(barre, barre.sizeHint().width());
    QSignalSpy demandes(&barre, &BarreOngletsRizaz::ongletChoisi);
    QTest::mouseClick(barre.bouton(OngletRizaz::sons), Qt::LeftButton);
    QTest::mouseClick(barre.bouton(OngletRizaz::seance), Qt::LeftButton);
    ASSERT_EQ(demandes.size(), 2);
    EXPECT_EQ(demandes[0][0].value<OngletRizaz>(), OngletRizaz::sons);
    EXPECT_EQ(demandes[1][0].value<OngletRizaz>(), OngletRizaz::seance);
    // Nobody answered the requests, so the bar still shows its first tab. The buttons must not
    // check themselves on a click.
    EXPECT_EQ(barre.selection(), OngletRizaz::seance);
}

TEST_F(BarreOngletsRizazTest, LaPiluleGlisseAvecLeRessortVifOuEnQuinzeCentiemes)
{
    // The same path is checked with the spring and with the short curve used for reduced motion.
    for (const bool reduire : {false, true}) {
        SCOPED_TRACE(reduire ? "mouvement réduit" : "mouvement plein");
        // Set before the bar is built and animated, so the whole slide runs in the chosen mode.
        apparence.forcerReduction(reduire);
        BarreOngletsRizaz barre(OngletRizaz::seance, 30, services());
        Essai::montrer(barre, barre.sizeHint().width());
        barre.setSelection(OngletRizaz::reglages, true);
        // The tab frames are already those of the new selection; only the pill lags behind them.
        const QRectF cible = barre.cadresOnglets()[3];
        // Short enough to catch both animations on their way, the shorter one lasting 0.15 s.
        avancer(0.1);
        EXPECT_TRUE(barre.piluleEnMouvement());
        EXPECT_LT(barre.cadrePilule().left(), cible.left());
        // The curve's 0.15 s end on the first frame after it: a frame period at most later.
        avancer(reduire ? 0.05 + 1.0 / 60 : 1.5);
        EXPECT_FALSE(barre.piluleEnMouvement());
        EXPECT_EQ(barre.cadrePilule(), cible);
        // Without animation, the pill jumps.
        barre.setSelection(OngletRizaz::journee, false);
        // No time passes before this check: the pill must be in place when setSelection returns.
        EXPECT_EQ(barre.cadrePilule(), barre.cadresOnglets()[1]);
    }
}

TEST_F(BarreOngletsRizazTest, LaBulleDUnOngletVientApresSonDelai)
{
    BarreOngletsRizaz barre(OngletRizaz::seance, 30, services());
    // Moved away from the top of the screen to leave the bubble room above the bar.
    barre.move(300, 400);
    Essai::montrer(barre, barre.sizeHint().width());
    QAbstractButton* journee = barre.bouton(OngletRizaz::journee);
    Essai::entrer(*journee);
    avancer(0.3);
    EXPECT_FALSE(bulles.estVisible());
    // Brings the total to 0.4 s: the delay lies between the two checks.
    avancer(0.1);
    ASSERT_TRUE(bulles.estVisible());
    // Above the tab: the bubble ends above the button's top.
    const QPoint haut = journee->mapToGlobal(QPoint(0, 0));
    EXPECT_LT(bulles.panneau().geometry().bottom(), haut.y());
    Essai::sortir(*journee);
    // Leaving hides the bubble at once, with no time advanced.
    EXPECT_FALSE(bulles.estVisible());
}

} // namespace
