/*
 * Checks a row that offers one choice in two forms, segments side by side when they fit and a menu
 * when they do not. The width given to the row decides the form, with the segments' size hint as
 * the threshold, and both forms share one selection. The tests set the geometry by hand and then
 * process events before looking at the result.
 */
#include "RozuriruveUI/SegmentedRow.hpp"

#include "RozuriruveUI/StyledButton.hpp"
#include "RozuriruveUI/support/Kit.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QComboBox>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace RozuriruveUI;

namespace {

using SegmentedRowTest = Essai::TestKit;

// The order matters: the tests reach the segments by index, 1 being "minuteur" and 2 "libre".
const std::vector<Choix> facons = {{"pomodoro", "Pomodoro"}, {"minuteur", "Minuteur"}, {"libre", "Libre"}};

TEST_F(SegmentedRowTest, EtroitLeChoixEstUnMenuLargeDesSegments)
{
    QWidget fenetre;
    auto* rangee = new SegmentedRow("Façon de travailler", facons, "minuteur", environnement(), &fenetre);
    const int ideale = rangee->segments().sizeHint().width();
    fenetre.show();

    // One pixel short of the segments' ideal width is enough to switch to the menu. The height is
    // asked for the same width, since it can depend on the form shown.
    rangee->setGeometry(0, 0, ideale - 1, rangee->heightForWidth(ideale - 1));
    Essai::traiterEvenements();
    EXPECT_FALSE(rangee->segmentsShown());
    EXPECT_TRUE(rangee->menu().isVisible());
    EXPECT_EQ(rangee->menu().currentText(), "Minuteur");
    // The title on its own line, the control 8 points below it.
    EXPECT_GE(rangee->menu().y(), 8);

    // The threshold is inclusive: exactly the ideal width shows the segments.
    rangee->setGeometry(0, 0, ideale, rangee->heightForWidth(ideale));
    Essai::traiterEvenements();
    EXPECT_TRUE(rangee->segmentsShown());
    EXPECT_FALSE(rangee->menu().isVisible());
    EXPECT_EQ(rangee->segments().x(), 0);
    EXPECT_EQ(rangee->segments().size(), rangee->segments().sizeHint());

    // One selection for both: a segment picked shows in the menu too.
    QSignalSpy choix(rangee, &SegmentedRow::selectionChanged);
    StyledButton* libre = rangee->segments().segments()[2];
    QTest::mouseClick(libre, Qt::LeftButton, {}, libre->rect().center());
    ASSERT_EQ(choix.count(), 1);
    EXPECT_EQ(choix.takeFirst().at(0).toString(), "libre");
    EXPECT_EQ(rangee->selection(), "libre");
    EXPECT_EQ(rangee->menu().currentText(), "Libre");
    EXPECT_TRUE(libre->isChecked());
    // "minuteur" was the initial selection, so picking another segment must also uncheck it.
    EXPECT_FALSE(rangee->segments().segments()[1]->isChecked());
    // Picking the chosen one again says nothing.
    QTest::mouseClick(libre, Qt::LeftButton, {}, libre->rect().center());
    // takeFirst emptied the spy above, so a repeated signal would count as 1 here.
    EXPECT_EQ(choix.count(), 0);
}

TEST_F(SegmentedRowTest, SansTitreLeControleEstEnHaut)
{
    QWidget fenetre;
    auto* titree = new SegmentedRow("Façon de travailler", facons, "libre", environnement(), &fenetre);
    auto* rangee = new SegmentedRow("", facons, "libre", environnement(), &fenetre);
    const int ideale = rangee->segments().sizeHint().width();
    fenetre.show();
    for (SegmentedRow* r : {titree, rangee})
        r->setGeometry(0, 0, ideale, r->heightForWidth(ideale));
    Essai::traiterEvenements();
    EXPECT_EQ(rangee->segments().y(), 0);
    EXPECT_EQ(rangee->heightForWidth(ideale), rangee->segments().sizeHint().height());
    // The two rows differ only by the title, so the extra height must equal the offset at which
    // the titled row places its segments.
    EXPECT_EQ(titree->heightForWidth(ideale) - rangee->heightForWidth(ideale), titree->segments().y());
    // At least one pixel of title plus the gap of 8.
    EXPECT_GE(titree->segments().y(), 8 + 1);

    rangee->setGeometry(0, 0, ideale - 1, rangee->heightForWidth(ideale - 1));
    Essai::traiterEvenements();
    // The narrow form follows the same rule: without a title, no gap is left above the menu.
    EXPECT_EQ(rangee->menu().y(), 0);
}

} // namespace
