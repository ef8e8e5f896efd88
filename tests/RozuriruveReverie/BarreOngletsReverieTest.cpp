/*
 * Checks the tab bar's geometry and its hover hints on a real widget in a shown window. Each test
 * builds a bar with creer(), sends it pointer events, moves the test clock with avancer() and
 * reads back rectangles or the hint panel's state. The bar and the panel are joined when the bar
 * is built, so the hint tests act on the tabs and look only at panneau_.
 */
#include "RozuriruveReverie/BarreOngletsReverie.hpp"

#include "Plateforme/EcransQt.hpp"
#include "RozuriruveUI/ButtonStyle.hpp"
#include "RozuriruveUI/HintPanel.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "RozuriruveUI/support/Kit.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QAbstractButton>
#include <QEnterEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace RozuriruveReverie;
using RozuriruveUI::HintPanel;

namespace {

class BarreOngletsReverieTest : public Essai::TestKit
{
protected:
    // The window is the bar's parent and deletes it, so tests keep a plain pointer. Events are
    // processed after both are shown, so that the layout is settled before anything is measured.
    BarreOngletsReverie* creer(std::vector<Tab> onglets, std::string selection)
    {
        auto* barre = new BarreOngletsReverie(std::move(onglets), selection, environnement(), panneau_, &fenetre_);
        barre->move(20, 20);
        barre->resize(barre->sizeHint());
        fenetre_.resize(600, 200);
        fenetre_.show();
        barre->show();
        Essai::traiterEvenements();
        return barre;
    }
    /// The name's width at the weight of a selected or plain tab.
    static double largeurNom(const QString& nom, bool choisi)
    {
        return RozuriruveUI::tailleEtiquette({nom, {}}, RozuriruveUI::Theme::themeFont(13, choisi ? 500 : 400)).width();
    }

    // The order matters: the panel uses ecrans_, and the window, declared after the panel, is
    // destroyed before it together with the bar that was given the panel.
    Plateforme::EcransQt ecrans_;
    HintPanel panneau_{{ecrans_, apparence_, horloges_.horloge}};
    QWidget fenetre_;
    const std::vector<Tab> onglets_ = {{"seance", "hourglass", "Séance", QString("La séance en cours.")},
                                       {"journee", "pencil-square", "Aujourd'hui", QString("Le jour.")},
                                       {"reglages", "cog", "Réglages", QString("Durées et notifications.")}};
};

TEST_F(BarreOngletsReverieTest, ChaqueOngletASaTailleEtLaBarreLaSienne)
{
    auto* barre = creer(onglets_, "seance");
    const auto cadres = barre->tabRects();
    ASSERT_EQ(cadres.size(), 3u);
    // The first tab starts 3 in from the left edge, and x then steps by each tab's width plus a
    // gap of 2.
    double x = 3;
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(cadres[i].x(), x);
        EXPECT_EQ(cadres[i].height(), 28);
        // Fixed parts add up to 47 around the name, so a name 50 wide makes a tab 97 wide. Only
        // the selected tab is measured at the heavier weight.
        EXPECT_DOUBLE_EQ(cadres[i].width(), 12 + 16 + 7 + largeurNom(onglets_[i].label, i == 0) + 12);
        x += cadres[i].width() + 2;
    }
    // Removes the gap counted after the last tab and adds the right margin. With three names 50
    // wide, x ends at 300 and the bar is 301 wide. The height is 28 plus 3 above and below.
    EXPECT_EQ(barre->sizeHint(), QSize(static_cast<int>(std::ceil(x - 2 + 3)), 34));
    EXPECT_EQ(barre->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);

    // Picking another tab: the pill moves and takes the new tab's size, the names change weight.
    QAbstractButton* reglages = barre->tabButton("reglages");
    QTest::mouseClick(reglages, Qt::LeftButton, {}, reglages->rect().center());
    // Moves the clock on before measuring, so that the pill is compared at its final place.
    avancer(1);
    const auto apres = barre->tabRects();
    EXPECT_DOUBLE_EQ(apres[2].width(), 12 + 16 + 7 + largeurNom("Réglages", true) + 12);
    EXPECT_DOUBLE_EQ(apres[0].width(), 12 + 16 + 7 + largeurNom("Séance", false) + 12);
    EXPECT_EQ(*barre->pillRect(), apres[2]);
}

TEST_F(BarreOngletsReverieTest, PasDeBulleSurLOngletChoisiUneSurLesAutres)
{
    auto* barre = creer(onglets_, "seance");
    Essai::entrer(*barre->tabButton("seance"));
    // Longer than the 0.36 that is enough for another tab below, so the missing hint is due to the
    // selection and not to the delay.
    avancer(0.5);
    EXPECT_FALSE(panneau_.estVisible());
    Essai::sortir(*barre->tabButton("seance"));
    Essai::entrer(*barre->tabButton("journee"));
    avancer(0.3);
    EXPECT_FALSE(panneau_.estVisible());
    // Brings the total to 0.36: the hint has to appear after 0.3 and by this point.
    avancer(0.06);
    ASSERT_TRUE(panneau_.estVisible());
    EXPECT_EQ(panneau_.cadre().largeur, 240);
    // The pointer reported on the next tab before the old one is left: the hint moves at once.
    Essai::entrer(*barre->tabButton("reglages"));
    EXPECT_TRUE(panneau_.estVisible());
    // This late leave concerns a tab that no longer owns the hint, so it must not close it.
    Essai::sortir(*barre->tabButton("journee"));
    EXPECT_TRUE(panneau_.estVisible());
    // And onto the selected tab: it goes.
    Essai::entrer(*barre->tabButton("seance"));
    EXPECT_FALSE(panneau_.estVisible());
}

TEST_F(BarreOngletsReverieTest, UneBarreEtroiteDonneUneBulleDeSaLargeur)
{
    auto* barre = creer({{"a", "cog", "A", QString("Un.")}, {"b", "cog", "B", QString("Deux.")}}, "a");
    // Guards the test: on a bar of 240 or more, the width expected below would not show that the
    // hint follows a narrow bar.
    ASSERT_LT(barre->width(), 240);
    Essai::entrer(*barre->tabButton("b"));
    avancer(0.4);
    ASSERT_TRUE(panneau_.estVisible());
    EXPECT_EQ(panneau_.cadre().largeur, barre->width());
    EXPECT_EQ(barre->measuredWidth(), barre->width());
}

} // namespace
