/*
 * Checks a hint bubble in three stages: the arithmetic that places it, the panel that shows it,
 * and the hover that triggers it. Placement is computed in coordinates whose y grows upwards and
 * then turned into Qt's, where y grows downwards. Time moves only when a test advances the frame
 * clock, which drives the fade, or the scheduler, which drives the hover delay. The panel
 * remembers who showed it last, and that owner decides whether a show fades in and whether a hide
 * counts.
 */
#include "RozuriruveUI/HintPanel.hpp"

#include "Fondation/PlanificateurManuel.hpp"
#include "Plateforme/EcransFixes.hpp"
#include "Plateforme/EcransQt.hpp"
#include "Plateforme/HorlogeImagesManuelle.hpp"
#include "RozuriruveUI/Hint.hpp"
#include "RozuriruveUI/HintBubble.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QEnterEvent>
#include <QGuiApplication>
#include <gtest/gtest.h>

using Fondation::Rectangle;
using namespace RozuriruveUI;

namespace {

// Rectangles are x, y, width, height, with y at the bottom edge. The bubble is centred on the
// control, 8 points away: over a control at {700, 500, 40, 20}, x is 720 - 120 = 600 and y is 520
// + 8 = 528.
TEST(HintPlacementTest, LaBulleSePlaceAuDessusOuAuDessousPuisResteDansLeCadreVisible)
{
    const Rectangle visible{0, 0, 1440, 875};
    struct Cas
    {
        const char* nom;
        Rectangle controle;
        bool dessous;
        Fondation::Taille taille;
        Rectangle attendu;
    };
    // The requested side gives way when the bubble does not fit. Above a control whose top is at
    // 870 it would reach 938, past 875, so it goes below: 850 - 8 - 60 = 782. Asked below a
    // control at y 30 it would start at -38, so it goes above: 50 + 8 = 58.
    const Cas cas[] = {
        {"au-dessus", {700, 500, 40, 20}, false, {240, 60}, {600, 528, 240, 60}},
        {"en haut de l'écran : dessous", {700, 850, 40, 20}, false, {240, 60}, {600, 782, 240, 60}},
        {"dessous demandé près du bas : dessus", {700, 30, 40, 20}, true, {240, 60}, {600, 58, 240, 60}},
        {"dessous demandé avec la place", {700, 500, 40, 20}, true, {240, 60}, {600, 432, 240, 60}},
        {"contre le bord gauche", {0, 400, 20, 20}, false, {240, 60}, {8, 428, 240, 60}},
        {"contre le bord droit", {1430, 400, 10, 20}, false, {240, 60}, {1192, 428, 240, 60}},
        {"plus haute que l'écran : le haut gagne", {700, 400, 40, 20}, false, {240, 1000}, {600, -133, 240, 1000}},
        {"moitiés arrondies loin de zéro", {700.5, 500.25, 40, 20}, false, {240, 60}, {601, 528, 240, 60}},
    };
    // At the sides the bubble stops 8 points from the edge: 1440 - 8 - 240 = 1192 on the right.
    // One 1000 points high fits on neither side, so its top is held at 867 and its y becomes -133.
    // In the last case x is 600.5 and rounds to 601, where rounding to even would give 600.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(HintPanel::frame(c.taille, c.controle, c.dessous, visible), c.attendu);
    }
}

Plateforme::Ecran ecran(const char* nom, Rectangle cadre, Rectangle visible)
{
    Plateforme::Ecran e;
    e.nom = nom;
    e.cadre = cadre;
    e.cadreVisible = visible;
    return e;
}

TEST(HintPlacementTest, LEcranEstCeluiDeLaFenetreSinonCeluiQuiContientLeControleSinonLePremier)
{
    // The screens stand side by side, B starting at x 1512, so a control at x 1600 lies on B.
    const std::vector<Plateforme::Ecran> ecrans = {ecran("A", {0, 0, 1512, 982}, {0, 0, 1512, 950}),
                                                   ecran("B", {1512, 0, 1920, 1080}, {1512, 0, 1920, 1040})};
    const Rectangle surB{1600, 500, 40, 20};
    EXPECT_EQ(HintPanel::cadreVisible(ecrans, surB, std::nullopt), ecrans[1].cadreVisible);
    // The name of the window's screen wins over the control's position; a name that matches no
    // screen is ignored and the position decides.
    EXPECT_EQ(HintPanel::cadreVisible(ecrans, surB, "A"), ecrans[0].cadreVisible);
    EXPECT_EQ(HintPanel::cadreVisible(ecrans, surB, "inconnu"), ecrans[1].cadreVisible);
    EXPECT_EQ(HintPanel::cadreVisible(ecrans, {-500, -500, 10, 10}, std::nullopt), ecrans[0].cadreVisible);
    // With no screen at all a fixed frame is returned, so the caller still has something to place
    // the bubble in.
    EXPECT_EQ(HintPanel::cadreVisible({}, surB, std::nullopt), (Rectangle{0, 0, 1440, 900}));
}

/// A panel on the offscreen screens, a manual frame clock and scheduler, an appearance of its own.
class HintPanelTest : public ::testing::Test
{
protected:
    // Also runs for the derived fixture, and before any bubble is laid out, since the bubble's
    // text needs its fonts.
    static void SetUpTestSuite() { BundledFonts::registerFonts(); }

    // The bubble's ownership passes to show, so each call needs a new one.
    std::unique_ptr<QWidget> bulle(const char* titre = "Carnet")
    {
        return std::make_unique<HintBubble>(titre, "Note une pensée sans quitter ce que tu fais.", QString("⌃⌥P"));
    }

    Plateforme::EcransQt ecrans_;
    Plateforme::Apparence apparence_;
    Plateforme::HorlogeImagesManuelle horloge_{60};
    Fondation::PlanificateurManuel planificateur_;
    // Built from the three members above, so it has to stay declared after them.
    HintPanel panneau_{{ecrans_, apparence_, horloge_}};
    // Only the addresses serve, as owner identities; the equal values show that owners are not
    // compared by content.
    const int proprietaireA_ = 0;
    const int proprietaireB_ = 0;
};

TEST_F(HintPanelTest, UnAutreProprietaireRecommenceLeFonduEtSeulLeDernierPeutCacher)
{
    panneau_.show(bulle(), {700, 500, 40, 20}, false, &proprietaireA_, nullptr);
    EXPECT_TRUE(panneau_.estVisible());
    EXPECT_EQ(panneau_.alpha(), 0);
    // Partway through the fade at 0.06, complete at 0.14 in total; the wide bounds leave the curve
    // free.
    horloge_.avancer(0.06);
    EXPECT_GT(panneau_.alpha(), 0.2);
    EXPECT_LT(panneau_.alpha(), 0.8);
    horloge_.avancer(0.08);
    EXPECT_EQ(panneau_.alpha(), 1);
    EXPECT_EQ(panneau_.panneau().windowOpacity(), 1);

    // The same owner again (hovering the same control): no flash.
    panneau_.show(bulle(), {700, 500, 40, 20}, false, &proprietaireA_, nullptr);
    EXPECT_EQ(panneau_.alpha(), 1);

    // Another owner restarts from transparent; the first one's late hide does nothing.
    panneau_.show(bulle("Réglages"), {300, 300, 40, 20}, false, &proprietaireB_, nullptr);
    EXPECT_EQ(panneau_.alpha(), 0);
    EXPECT_EQ(panneau_.owner(), &proprietaireB_);
    // Moving from one control to the next can show the new hint before the old control asks to
    // hide. Without the owner check, that late call would close the new bubble.
    panneau_.hide(&proprietaireA_);
    EXPECT_TRUE(panneau_.estVisible());
    panneau_.hide(&proprietaireB_);
    EXPECT_FALSE(panneau_.estVisible());
    EXPECT_EQ(panneau_.owner(), nullptr);
}

TEST_F(HintPanelTest, LaFenetreSePlaceAuCadreCalculeEtLeMouvementReduitLaMontreDOuCoup)
{
    // Set before show: the panel is then opaque at once, without a single step of the frame clock.
    apparence_.forcerReduction(true);
    panneau_.show(bulle(), {700, 500, 40, 20}, false, &proprietaireA_, nullptr);
    EXPECT_EQ(panneau_.alpha(), 1);
    const Rectangle cadre = panneau_.cadre();
    EXPECT_EQ(cadre.largeur, 240);
    EXPECT_EQ(cadre.x, 600);
    EXPECT_EQ(cadre.y, 528);
    // On Qt's side: the bubble's top edge stands cadre.maxY() points under the top of the 982-point screen.
    EXPECT_EQ(panneau_.panneau().geometry(),
              QRect(600, 982 - static_cast<int>(cadre.maxY()), 240, static_cast<int>(cadre.hauteur)));
    EXPECT_TRUE(panneau_.panneau().windowFlags().testFlag(Qt::ToolTip));
    EXPECT_TRUE(panneau_.panneau().windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(panneau_.panneau().testAttribute(Qt::WA_ShowWithoutActivating));
    Essai::enregistrer(Essai::rendu(panneau_.panneau()), "bulle-panneau");
}

TEST_F(HintPanelTest, LaBulleSuitSaFenetreEtSeDetacheQuandUneAutreNAPasDeFenetre)
{
    QWidget fenetre;
    fenetre.setGeometry(200, 300, 400, 200);
    fenetre.show();
    Essai::traiterEvenements();
    panneau_.show(bulle(), {300, 500, 40, 20}, false, &proprietaireA_, &fenetre);
    EXPECT_EQ(panneau_.fenetreSuivie(), &fenetre);
    const QPoint avant = panneau_.panneau().pos();
    fenetre.move(230, 290);
    Essai::traiterEvenements();
    // Both positions are in Qt's coordinates, so the window's move from (200, 300) to (230, 290)
    // carries over unchanged as (30, -10).
    EXPECT_EQ(panneau_.panneau().pos(), avant + QPoint(30, -10));

    // Shown next for a control without a window: it must not keep following the old one.
    panneau_.show(bulle(), {900, 500, 40, 20}, false, &proprietaireB_, nullptr);
    EXPECT_EQ(panneau_.fenetreSuivie(), nullptr);
    const QPoint libre = panneau_.panneau().pos();
    fenetre.move(400, 400);
    Essai::traiterEvenements();
    EXPECT_EQ(panneau_.panneau().pos(), libre);
}

TEST_F(HintPanelTest, LaBulleDisparaitQuandLApplicationPerdLaMain)
{
    panneau_.show(bulle(), {700, 500, 40, 20}, false, &proprietaireA_, nullptr);
    // Emits the signal by hand: the application's real state does not change, only the panel's
    // reaction is tested.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(panneau_.estVisible());
    EXPECT_EQ(panneau_.owner(), nullptr);
}

// -- The hint attached to a control -------------------------------------------------------------------------------

class HintModifierTest : public HintPanelTest
{
protected:
    void SetUp() override
    {
        // Puts the button at (120, 250) on the screen, 40 by 20, which is where the expected
        // bubble positions come from.
        fenetre_.setGeometry(100, 100, 300, 200);
        bouton_ = new QWidget(&fenetre_);
        bouton_->setGeometry(20, 150, 40, 20);
        fenetre_.show();
        Essai::traiterEvenements();
        modificateur_ = hint(*bouton_, {"Fermer", "Referme le carnet sans rien ranger.", QString("Échap")}, panneau_,
                             planificateur_);
    }

    void entrer()
    {
        // Sent straight to the widget, with no real pointer, so it arrives even when the button is
        // hidden. The global position is also (5, 5): the bubble must be placed from the button's
        // geometry, not from the event.
        QEnterEvent entree(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(bouton_, &entree);
    }
    void sortir()
    {
        QEvent sortie(QEvent::Leave);
        QCoreApplication::sendEvent(bouton_, &sortie);
    }
    // The hint shows its bubble under the address of its anchor, and a test compares the panel's
    // owner with it.
    const void* proprietaire() const { return &modificateur_->anchor(); }

    // Belongs to the derived fixture, so it is destroyed, with the button, before the panel and
    // the scheduler given to the hint.
    QWidget fenetre_;
    QWidget* bouton_ = nullptr;
    HintModifier* modificateur_ = nullptr;
};

TEST_F(HintModifierTest, LaBulleArriveApres035sDeSurvolEtPartAvecLePointeur)
{
    entrer();
    // Just short of the 0.35 delay; the next 0.01 completes it.
    planificateur_.avancer(0.34);
    EXPECT_FALSE(panneau_.estVisible());
    planificateur_.avancer(0.01);
    ASSERT_TRUE(panneau_.estVisible());
    EXPECT_EQ(panneau_.owner(), proprietaire());
    EXPECT_EQ(panneau_.fenetreSuivie(), &fenetre_);
    // Above the control (top edge), centred on it: the control spans x 120 to 160.
    EXPECT_EQ(panneau_.cadre().midX(), 140);
    // Its top at Qt's y 250, that is 732 points up the screen; the bubble's bottom 8 points higher.
    EXPECT_EQ(panneau_.cadre().minY(), 982 - 250 + 8);
    EXPECT_EQ(bouton_->accessibleDescription(), "Referme le carnet sans rien ranger.");
    sortir();
    EXPECT_FALSE(panneau_.estVisible());
}

TEST_F(HintModifierTest, SortirAvantLeDelaiNeMontreRienEtChaqueEntreeALeSien)
{
    entrer();
    planificateur_.avancer(0.2);
    sortir();
    // The delay runs out after the pointer has left, and its end must not show the bubble.
    planificateur_.avancer(0.5);
    EXPECT_FALSE(panneau_.estVisible());

    // Enter, leave, enter again: the first entry's delay ends while the pointer is back on the control.
    entrer();
    planificateur_.avancer(0.1);
    sortir();
    entrer();
    // Brings the first entry to 0.35 but the second only to 0.25. The bubble is visible, so
    // leaving did not cancel the first wait: what counts is whether the pointer is on the control
    // when a delay ends.
    planificateur_.avancer(0.25);
    EXPECT_TRUE(panneau_.estVisible());
}

TEST_F(HintModifierTest, UnControleQuiNEstPasAfficheNeMontreJamaisSaBulleEtSaDisparitionLaCache)
{
    entrer();
    planificateur_.avancer(0.35);
    ASSERT_TRUE(panneau_.estVisible());
    bouton_->hide();
    EXPECT_FALSE(panneau_.estVisible());
    // The event reaches the hidden button all the same, so it is the hint that has to refuse to
    // show.
    entrer();
    planificateur_.avancer(0.35);
    EXPECT_FALSE(panneau_.estVisible());
    // The control destroyed while its job waits: nothing happens when the delay ends.
    bouton_->show();
    entrer();
    // Deleting the button takes it out of its window's children, so it is not deleted twice.
    // bouton_ dangles from here on, and entrer and sortir can no longer be called.
    delete bouton_;
    planificateur_.avancer(0.35);
    EXPECT_FALSE(panneau_.estVisible());
}

} // namespace
