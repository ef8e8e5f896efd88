// The main window and the application-wide Ctrl+Q, on Qt's offscreen platform.

#include "Zidedevovozez/VevedavevuzirAde/FenetrePrincipale.hpp"

#include "Zidedevovozez/VevedavevuzirAde/ToucheQuitter.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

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
    fenetre.basculer();
    EXPECT_TRUE(fenetre.estMontree());
    fenetre.basculer();
    EXPECT_FALSE(fenetre.isVisible());

    // A minimised window counts as hidden: the toggle brings it back instead of hiding it.
    fenetre.presenter();
    fenetre.setWindowState(Qt::WindowMinimized);
    Essai::traiterEvenements();
    EXPECT_FALSE(fenetre.estMontree());
    fenetre.basculer();
    Essai::traiterEvenements();
    EXPECT_TRUE(fenetre.estMontree());
    EXPECT_FALSE(fenetre.isMinimized());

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
