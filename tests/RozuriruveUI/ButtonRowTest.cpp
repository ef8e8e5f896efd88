/*
 * Drives a row of three buttons through widths on both sides of the point where they stop fitting
 * on one line. The threshold is computed from the buttons' own size hints, so the test does not
 * depend on the font's exact widths. For each width the row is asked for its height first, resized
 * to it, and only then are the positions read. The last test exercises the fitting rule alone,
 * without widgets.
 */
#include "RozuriruveUI/ButtonRow.hpp"

#include "RozuriruveUI/PillButtonStyle.hpp"
#include "RozuriruveUI/StyledButton.hpp"
#include "RozuriruveUI/support/Kit.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QLayout>
#include <gtest/gtest.h>

using namespace RozuriruveUI;

namespace {

using ButtonRowTest = Essai::TestKit;

TEST_F(ButtonRowTest, LaRangeeDevientUneColonneSousSaLargeurEnLigne)
{
    ButtonRow rangee;
    std::vector<StyledButton*> boutons;
    for (const char* titre : {"Commencer", "Plus tard", "Annuler"}) {
        boutons.push_back(new StyledButton({titre, {}}, PillButtonStyle::pill(), environnement()));
        rangee.addButton(boutons.back());
    }
    // Three buttons have two gaps between them; their widths are added below.
    int seuil = 2 * static_cast<int>(ButtonRow::espacement);
    for (auto* b : boutons)
        seuil += b->sizeHint().width();
    EXPECT_EQ(rangee.sizeHint().width(), seuil);
    rangee.show();

    struct Cas
    {
        int largeur;
        bool enLigne;
    };
    // The exact threshold still fits and one point less does not, which fixes the comparison as
    // inclusive.
    for (const Cas c : {Cas{seuil + 40, true}, Cas{seuil, true}, Cas{seuil - 1, false}, Cas{120, false}}) {
        SCOPED_TRACE(c.largeur);
        const int hauteur = rangee.heightForWidth(c.largeur);
        rangee.resize(c.largeur, hauteur);
        Essai::traiterEvenements();
        EXPECT_EQ(rangee.enLigne(), c.enLigne);
        if (c.enLigne) {
            // Side by side, 8 points apart, centred on one line.
            EXPECT_EQ(hauteur, boutons[0]->sizeHint().height());
            for (std::size_t i = 1; i < boutons.size(); ++i) {
                // QRect::right() is the last column inside the rectangle, one short of x + width,
                // hence the + 1 before the gap; bottom() behaves the same way below.
                EXPECT_EQ(boutons[i]->x(), boutons[i - 1]->geometry().right() + 1 + 8);
                EXPECT_EQ(boutons[i]->y(), boutons[0]->y());
            }
        } else {
            // One per line, at the leading edge, 8 points apart.
            for (std::size_t i = 0; i < boutons.size(); ++i) {
                EXPECT_EQ(boutons[i]->x(), 0);
                if (i > 0) {
                    EXPECT_EQ(boutons[i]->y(), boutons[i - 1]->geometry().bottom() + 1 + 8);
                }
            }
            EXPECT_EQ(hauteur, boutons.back()->geometry().bottom() + 1);
        }
    }
    // The buttons were made once: the same three widgets all along.
    EXPECT_EQ(rangee.findChildren<StyledButton*>().size(), 3);
    // A row held narrower than what a layout offers is measured at its own width.
    rangee.setFixedWidth(120);
    // The offered width alone would allow a single line, but the fixed 120 wins and the column's
    // height is returned.
    EXPECT_EQ(rangee.heightForWidth(seuil + 40), rangee.heightForWidth(120));
    EXPECT_GT(rangee.heightForWidth(seuil + 40), boutons[0]->sizeHint().height());
}

TEST(ButtonRowRegleTest, TientEnLigne)
{
    EXPECT_TRUE(ButtonRow::tientEnLigne({}, 0));
    EXPECT_TRUE(ButtonRow::tientEnLigne({100}, 100));
    // 100 + 50 plus one gap of 8 is 158. Half a point less fails, so widths are not rounded before
    // they are compared.
    EXPECT_TRUE(ButtonRow::tientEnLigne({100, 50}, 158));
    EXPECT_FALSE(ButtonRow::tientEnLigne({100, 50}, 157.5));
}

} // namespace
