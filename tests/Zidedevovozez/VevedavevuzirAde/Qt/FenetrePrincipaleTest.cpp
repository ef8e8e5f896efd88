// The main window and the application-wide Ctrl+Q, on Qt's offscreen platform.

#include "Zidedevovozez/VevedavevuzirAde/FenetrePrincipale.hpp"

#include "Zidedevovozez/VevedavevuzirAde/ToucheQuitter.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <string>

using namespace Zidedevovozez;

namespace {

/// A content of a given size, with a field that takes the keys.
std::unique_ptr<QWidget> contenu(QSize taille)
{
    auto widget = std::make_unique<QWidget>();
    widget->setFixedSize(taille);
    new QLineEdit(widget.get());
    return widget;
}

/// Another application's window, shown over the whole primary screen and given the keyboard.
struct AutreFenetre
{
    QWidget fenetre;
    AutreFenetre()
    {
        fenetre.setGeometry(0, 0, Essai::largeurPrincipal, Essai::hauteurPrincipal);
        fenetre.show();
        fenetre.activateWindow();
    }
};

} // namespace

TEST(FenetrePrincipaleTest, PanneauTitreALaTailleDeSonContenuEtFermerNeFaitQueCacher)
{
    QAction misesAJour("Rechercher les mises à jour…");
    QAction quitter("Quitter");
    FenetrePrincipale fenetre(contenu({416, 300}), {&misesAJour, &quitter});
    EXPECT_EQ(fenetre.objectName(), "panneau") << "the sweeps into the notch find it by this name";
    EXPECT_EQ(fenetre.windowTitle(), "Zidedevovozez");
    fenetre.presenter();
    Essai::traiterEvenements();
    EXPECT_TRUE(fenetre.isVisible());
    EXPECT_EQ(fenetre.size(), QSize(416, 300));
    // Centred on the primary screen (1512 x 982) the first time.
    EXPECT_EQ(fenetre.geometry().center(), QRect(0, 0, Essai::largeurPrincipal, Essai::hauteurPrincipal).center());

    fenetre.contenu()->setFixedSize(416, 420);
    Essai::traiterEvenements();
    EXPECT_EQ(fenetre.size(), QSize(416, 420)) << "follows its content";

    // Minimised, its content is hidden (its living views stop), and comes back with the window.
    fenetre.setWindowState(Qt::WindowMinimized);
    Essai::traiterEvenements();
    EXPECT_FALSE(fenetre.contenu()->isVisible());
    fenetre.setWindowState(Qt::WindowNoState);
    Essai::traiterEvenements();
    EXPECT_TRUE(fenetre.contenu()->isVisible());
    EXPECT_EQ(fenetre.size(), QSize(416, 420));

    int quitte = 0;
    QObject::connect(&quitter, &QAction::triggered, [&] { ++quitte; });
    fenetre.close();
    EXPECT_FALSE(fenetre.isVisible());
    EXPECT_EQ(quitte, 0) << "closing never quits";

    // Its context menu holds the application's commands, in their order.
    EXPECT_EQ(fenetre.contextMenuPolicy(), Qt::ActionsContextMenu);
    EXPECT_EQ(fenetre.actions(), (QList<QAction*>{&misesAJour, &quitter}));
}

TEST(FenetrePrincipaleTest, CtrlQDansNImporteQuelleFenetreDemandeDeQuitterUneFois)
{
    int quitter = 0;
    ToucheQuitter touche([&] { ++quitter; });
    qApp->installEventFilter(&touche);
    QWidget fenetre;
    auto* champ = new QLineEdit(&fenetre);
    fenetre.show();
    fenetre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
    champ->setFocus();
    QTest::keyClick(fenetre.windowHandle(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quitter, 1) << "once, whatever widget has the focus";
    EXPECT_TRUE(champ->text().isEmpty()) << "the field never sees it";
    QTest::keyClick(fenetre.windowHandle(), Qt::Key_Q);
    EXPECT_EQ(quitter, 1);
    qApp->removeEventFilter(&touche);
}

TEST(FenetrePrincipaleTest, LaBarreEtLeCompagnonRamenentLePanneauEtNeLeCachentQueDevant)
{
    FenetrePrincipale fenetre(contenu({416, 300}), {});
    // What the tray's click and the companion's click do, from each state of the window.
    fenetre.basculer();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
    EXPECT_TRUE(fenetre.estDevant()) << "hidden: it comes to the front";

    fenetre.basculer();
    EXPECT_FALSE(fenetre.isVisible()) << "in front: it goes";

    fenetre.basculer();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
    {
        // Covered by another window that holds the keyboard: it comes forward, it does not go.
        AutreFenetre autre;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&autre.fenetre));
        EXPECT_TRUE(fenetre.estMontree());
        EXPECT_FALSE(fenetre.estDevant());
        fenetre.basculer();
        EXPECT_TRUE(fenetre.isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
        EXPECT_TRUE(fenetre.estDevant());
        fenetre.basculer();
        EXPECT_FALSE(fenetre.isVisible());
    }

    // Minimised, it counts as hidden: it comes back instead of going.
    fenetre.presenter();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
    fenetre.setWindowState(Qt::WindowMinimized);
    Essai::traiterEvenements();
    EXPECT_FALSE(fenetre.estMontree());
    EXPECT_FALSE(fenetre.estDevant());
    fenetre.basculer();
    Essai::traiterEvenements();
    EXPECT_TRUE(fenetre.estMontree());
    EXPECT_FALSE(fenetre.isMinimized());
}

TEST(FenetrePrincipaleTest, CacheePuisMontreeElleRevientOuElleEtaitQuoiQuOnEnAitDitEntreTemps)
{
    FenetrePrincipale fenetre(contenu({416, 300}), {});
    fenetre.presenter();
    Essai::traiterEvenements();
    const struct
    {
        const char* nom;
        QPoint place;
    } cas[] = {{"sur l'écran principal", {200, 150}}, {"sur le second écran, plus haut", {1700, -60}}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // Moved there as a window manager moves it when the user drags it.
        fenetre.windowHandle()->setPosition(c.place);
        Essai::traiterEvenements();
        ASSERT_EQ(fenetre.geometry().topLeft(), c.place);
        for (int tour = 0; tour < 3; ++tour) {
            SCOPED_TRACE(tour);
            fenetre.hide();
            // A window manager that lets go of the hidden window leaves it at the screen's corner, and Qt hears of
            // it; meanwhile its content changes size (a session starts or ends behind it).
            fenetre.windowHandle()->setPosition(0, 0);
            fenetre.contenu()->setFixedSize(416, tour % 2 == 0 ? 420 : 300);
            Essai::traiterEvenements();
            fenetre.presenter();
            Essai::traiterEvenements();
            EXPECT_EQ(fenetre.geometry().topLeft(), c.place);
            EXPECT_EQ(fenetre.size(), QSize(416, tour % 2 == 0 ? 420 : 300));
        }
    }
    // Closed by its title bar's button, the same.
    fenetre.close();
    fenetre.windowHandle()->setPosition(0, 0);
    fenetre.presenter();
    Essai::traiterEvenements();
    EXPECT_EQ(fenetre.geometry().topLeft(), QPoint(1700, -60));
}
