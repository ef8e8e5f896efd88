// The tray item is made only once the desktop shows a tray: making Qt's tray icon asks the desktop with calls that
// wait. What was asked of it before (shown, its icon) holds once it is made.

#include "Zidedevovozez/VevedavevuzirAde/ElementBarre.hpp"

#include "Zidedevovozez/VevedavevuzirAde/IconeBarre.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QAction>
#include <QImage>
#include <gtest/gtest.h>

using namespace Zidedevovozez;

namespace {

TEST(ElementBarreTest, LElementNAttendQueLaBarreDuBureauPourSeMontrer)
{
    QAction quitter("Quitter");
    ElementBarre barre({[] {}, [] {}}, {&quitter}, IconeBarre::icone(Qt::black));
    barre.montrer(true);
    barre.barreDuBureau(false);
    EXPECT_EQ(barre.icone(), nullptr) << "nothing is made while the desktop shows no tray";
    EXPECT_FALSE(barre.estMontre());
    // The desktop turned dark meanwhile: the icon made later is the last one given.
    barre.definirIcone(IconeBarre::icone(Qt::white));

    barre.barreDuBureau(true);
    ASSERT_NE(barre.icone(), nullptr);
    EXPECT_TRUE(barre.estMontre());
    EXPECT_EQ(barre.icone()->contextMenu(), &barre.menu());
    const QImage image = barre.icone()->icon().pixmap(64, 64).toImage();
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() * 3 / 4), QColor(Qt::white));

    // Once made it stays made: the tray going and coming is Qt's to follow.
    QSystemTrayIcon* icone = barre.icone();
    barre.barreDuBureau(false);
    barre.barreDuBureau(true);
    EXPECT_EQ(barre.icone(), icone);
    barre.montrer(false);
    EXPECT_FALSE(barre.estMontre());
}

TEST(ElementBarreTest, UnElementQuiNeDoitPasSeMontrerNEstPasFait)
{
    // Beside the notch, the item is not wanted: nothing asks the desktop for a tray icon.
    ElementBarre barre({[] {}, [] {}}, {}, IconeBarre::icone(Qt::black));
    barre.montrer(false);
    barre.barreDuBureau(true);
    EXPECT_EQ(barre.icone(), nullptr);
    barre.montrer(true);
    ASSERT_NE(barre.icone(), nullptr);
    EXPECT_TRUE(barre.estMontre());
}

} // namespace
