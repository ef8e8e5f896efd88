#include "Zidedevovozez/Fenetres/AileEncoche.hpp"
#include "Zidedevovozez/Fenetres/CalqueGenie.hpp"
#include "Zidedevovozez/Fenetres/CompagnonQt.hpp"
#include "Zidedevovozez/Fenetres/EncocheVirtuelle.hpp"
#include "Zidedevovozez/Fenetres/Genie.hpp"
#include "Zidedevovozez/Fenetres/PanneauFlottant.hpp"
#include "Zidedevovozez/Fenetres/PanneauSeanceQt.hpp"
#include "Zidedevovozez/Fenetres/VueMascotte.hpp"
#include "Zidedevovozez/Fenetres/support/BureauEssai.hpp"
#include "Zidedevovozez/Fenetres/support/ContenuEssai.hpp"
#include "commun/VariableTemporaire.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace Zidedevovozez;
using Emplacement = Preferences::Emplacement;
using Fondation::Point;
using Fondation::Rectangle;

namespace {

/// The wing on the tests' notched screen.
const Rectangle aile{833, 950, 69, 32};

struct Monde
{
    Essai::BureauEssai b;
    Genie genie{b.bureau(), b.preferences, b.mascotte};
    PanneauSeanceQt panneauSeance{
        b.bureau(), genie, [](double, double) { return std::make_unique<Essai::ContenuEssai>(QSize(400, 300)); }};
    CompagnonQt compagnon{b.bureau(), b.preferences, b.mascotte, panneauSeance, genie};

    explicit Monde(bool encoche = true) { b.encoche(encoche); }

    /// The horizontal velocity of the body's top point: what a squash changes, when nothing steps the mascot.
    double vitesseDuHaut() const { return b.mascotte.membrane.v[42].x; }
};

struct CompagnonTest : testing::Test, Monde
{};

struct CompagnonFenetreTest : testing::Test, Monde
{
    CompagnonFenetreTest() : Monde(false) {}
};

} // namespace

TEST(Compagnon, RessortsDeLAile)
{
    struct Cas
    {
        bool rentree, retour;
        double reponse, amortissement;
    };
    const Cas cas[] = {
        {true, false, 0.22, 0.86}, {true, true, 0.22, 0.86}, {false, false, 0.42, 0.68}, {false, true, 0.3, 0.68}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.rentree << c.retour);
        const auto r = CompagnonQt::ressortAile(c.rentree, c.retour);
        EXPECT_EQ(r.genre, RozuriruveUI::Animation::Genre::ressort);
        EXPECT_EQ(r.response, c.reponse);
        EXPECT_EQ(r.dampingFraction, c.amortissement);
        EXPECT_EQ(r.blendDuration, 0);
    }
}

TEST(Compagnon, FormeDeLAile)
{
    const QPainterPath p = FormeAile{}.chemin(QRectF(0, 0, 69, 32));
    struct Cas
    {
        QPointF point;
        bool dedans;
    };
    const Cas cas[] = {
        {{1, 1}, true},      {{1, 31}, true},   // straight on the left, behind the notch
        {{61, 16}, true},    {{63, 16}, false}, // the right edge stands at 69 - 7
        {{64, 1}, true},     {{66, 1}, false},  // the flare joins the top edge, curving out to it
        {{66, 0.2}, true},   {{68.5, 6}, false},
        {{61, 30.5}, false}, {{55, 30.5}, true}, // the bottom right corner is rounded by 10
    };
    for (const Cas& c : cas)
        EXPECT_EQ(p.contains(c.point), c.dedans) << c.point.x() << ", " << c.point.y();
}

TEST_F(CompagnonTest, LAileSortDeLEncocheAuTourSuivant)
{
    compagnon.montrer();
    ASSERT_NE(compagnon.panneau(), nullptr);
    ASSERT_NE(compagnon.aile(), nullptr);
    EXPECT_EQ(compagnon.panneau()->identifiant(), "encoche");
    EXPECT_EQ(compagnon.panneau()->niveau(), PanneauFlottant::niveauBarre);
    EXPECT_EQ(compagnon.panneau()->cadre(), aile);
    EXPECT_TRUE(compagnon.panneau()->isVisible());
    // Built in, behind the notch.
    EXPECT_TRUE(compagnon.aileRentree());
    EXPECT_EQ(compagnon.aile()->decalage(), -55);
    EXPECT_EQ(compagnon.largeurEncoche(), 185);
    EXPECT_EQ(compagnon.cadreVisible(), std::nullopt);

    b.avancer(0);
    EXPECT_FALSE(compagnon.aileRentree());
    EXPECT_FALSE(compagnon.panneau()->ignoreSouris());
    EXPECT_EQ(compagnon.dernierRessort(), CompagnonQt::ressortAile(false, false));
    b.avancer(2);
    EXPECT_EQ(compagnon.aile()->decalage(), 0);

    // Shown again, the same wing only comes to the front.
    AileEncoche* meme = compagnon.aile();
    compagnon.montrer();
    EXPECT_EQ(compagnon.aile(), meme);

    EXPECT_EQ(compagnon.aile()->accessibleName(), "Tavo Rizaz");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(compagnon.aile());
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
}

TEST_F(CompagnonTest, LeBalancementDonne72EcrasementsDuBonSens)
{
    compagnon.montrer();
    // Only the scheduler moves: the mascot is not stepped, its velocities change by the squashes alone.
    b.temps.avancer(0);
    EXPECT_EQ(compagnon.ecrasements(), 0);
    double avant = vitesseDuHaut();
    b.temps.avancer(1.0 / 60);
    EXPECT_EQ(compagnon.ecrasements(), 1);
    EXPECT_LT(vitesseDuHaut(), avant); // going out: a positive squash pushes the top left
    b.temps.avancer(3);
    EXPECT_EQ(compagnon.ecrasements(), 72);

    // The pointer in the bar far from the wing: it goes in, and the first squash is the other way.
    b.pointeur.placer({100, 960});
    for (int k = 0; k < 10 && !compagnon.aileRentree(); ++k)
        b.temps.avancer(1.0 / 120);
    ASSERT_TRUE(compagnon.aileRentree());
    ASSERT_EQ(compagnon.ecrasements(), 72);
    avant = vitesseDuHaut();
    b.temps.avancer(1.0 / 60);
    EXPECT_EQ(compagnon.ecrasements(), 73);
    EXPECT_GT(vitesseDuHaut(), avant);
    b.temps.avancer(3);
    EXPECT_EQ(compagnon.ecrasements(), 144);
}

TEST_F(CompagnonTest, ReduireLesMouvementsDeplaceLAileSansRessortNiBalancement)
{
    b.apparence.forcerReduction(true);
    compagnon.montrer();
    b.avancer(0);
    EXPECT_EQ(compagnon.aile()->decalage(), 0);
    int suites = 0;
    compagnon.quitter([&] { ++suites; });
    EXPECT_EQ(compagnon.aile()->decalage(), -55);
    EXPECT_EQ(suites, 0);
    b.avancer(0);
    EXPECT_EQ(suites, 1);
    b.avancer(2);
    EXPECT_EQ(suites, 1);
    EXPECT_EQ(compagnon.ecrasements(), 0);
}

TEST_F(CompagnonTest, LaRegleDeLaBarre)
{
    EXPECT_TRUE(CompagnonQt::dansLaBarre({100, 949}, aile));
    EXPECT_FALSE(CompagnonQt::dansLaBarre({100, 948.99}, aile));
    EXPECT_EQ(CompagnonQt::zoneAile(aile), (Rectangle{845, 946, 54, 40}));

    compagnon.montrer();
    b.avancer(1.5);
    struct Pas
    {
        const char* nom;
        Point pointeur;
        bool rentree; // after one tick of the pointer watch
    };
    const Pas pas[] = {
        {"sous la barre", {500, 500}, false},
        {"dans la barre, sur l'aile", {870, 960}, false},
        {"dans la barre, au bord de la zone", {898.9, 981}, false},
        {"dans la barre, 5 points au-delà de la zone", {904, 960}, true},
        {"encore dans la barre", {300, 970}, true},
        {"sous la ligne : l'attente commence", {300, 940}, true},
        {"de retour dans la barre : elle repart de zéro", {300, 949}, true},
        {"sous la ligne, premier tour", {300, 900}, true},
        {"sous la ligne, deuxième tour (0,08 s)", {300, 900}, true},
        {"sous la ligne, troisième tour (0,16 s) : elle ressort", {300, 900}, false},
        {"à la ligne même, loin de l'aile", {300, 949}, true},
    };
    for (const Pas& p : pas) {
        SCOPED_TRACE(p.nom);
        b.pointeur.placer(p.pointeur);
        b.temps.avancer(CompagnonQt::periodeSouris);
        EXPECT_EQ(compagnon.rentreeParLaSouris(), p.rentree);
        EXPECT_EQ(compagnon.aileRentree(), p.rentree);
    }
    EXPECT_EQ(compagnon.dernierRessort(), CompagnonQt::ressortAile(true, true));
    b.pointeur.placer({300, 900});
    b.avancer(0.3);
    EXPECT_EQ(compagnon.dernierRessort(), CompagnonQt::ressortAile(false, true));
    EXPECT_FALSE(compagnon.aileRentree());
}

TEST_F(CompagnonTest, UnPointeurImmobileNEstPasInterroge)
{
    // Asleep, as during a session: the mascot's gaze does not follow the pointer, only the watch reads it.
    b.mascotte.endormirAussitot();
    compagnon.montrer();
    b.pointeur.placer({500, 500});
    b.avancer(1.5);
    ASSERT_TRUE(b.pointeur.suivi());
    // Still, below the bar, nothing waiting: the watch asks nothing and no longer ticks.
    const long lectures = b.pointeur.lectures;
    b.avancer(10);
    EXPECT_EQ(b.pointeur.lectures, lectures);
    // A movement wakes it: into the bar far from the wing, the wing goes in within one period.
    b.pointeur.placer({300, 960});
    b.temps.avancer(CompagnonQt::periodeSouris);
    EXPECT_TRUE(compagnon.rentreeParLaSouris());
    // Back under the bar and still: the wait runs to its end without another movement, then the watch stops.
    b.pointeur.placer({300, 900});
    b.avancer(0.5);
    EXPECT_FALSE(compagnon.rentreeParLaSouris());
    const long apres = b.pointeur.lectures;
    b.avancer(5);
    EXPECT_EQ(b.pointeur.lectures, apres);
    // Once the application quits, the pointer is followed no more.
    compagnon.quitter(nullptr);
    EXPECT_FALSE(b.pointeur.suivi());
}

TEST_F(CompagnonTest, SansAileLePointeurNEstPlusSuivi)
{
    b.mascotte.endormirAussitot();
    compagnon.montrer();
    b.avancer(1.5);
    ASSERT_TRUE(b.pointeur.suivi());
    // The screen loses its notch: window mode, and the watch stops following at its next tick.
    b.encoche(false);
    compagnon.actualiser();
    b.pointeur.placer({300, 960});
    b.avancer(0.5);
    EXPECT_FALSE(b.pointeur.suivi());
    // The notch back: the wing follows the pointer again and goes in when it enters the bar.
    b.encoche(true);
    compagnon.actualiser();
    b.avancer(1.5);
    EXPECT_TRUE(b.pointeur.suivi());
    b.pointeur.placer({300, 965});
    b.temps.avancer(CompagnonQt::periodeSouris);
    EXPECT_TRUE(compagnon.rentreeParLaSouris());
}

TEST_F(CompagnonTest, LePanneauOuvertArreteLaRegleDeLaBarre)
{
    compagnon.montrer();
    b.avancer(1.5);
    panneauSeance.ouvrir();
    b.avancer(1.5);
    ASSERT_TRUE(panneauSeance.visible());
    b.pointeur.placer({100, 970});
    b.avancer(0.5);
    EXPECT_FALSE(compagnon.aileRentree());
}

TEST_F(CompagnonTest, LaToucheOuvreEtFermeLePanneau)
{
    compagnon.montrer();
    b.avancer(1.5);
    compagnon.aile()->click();
    b.avancer(1.5);
    ASSERT_TRUE(panneauSeance.visible());
    compagnon.aile()->click();
    EXPECT_FALSE(panneauSeance.visible()); // pouring in
    b.avancer(0.2);
    // 0.2 s after it closed: too soon.
    compagnon.toucher();
    b.avancer(0);
    EXPECT_FALSE(panneauSeance.visible());
    EXPECT_TRUE(genie.calquesActifs().size() <= 1u);
    b.avancer(0.2);
    // 0.4 s after: it opens.
    compagnon.toucher();
    b.avancer(1.5);
    EXPECT_TRUE(panneauSeance.visible());
}

TEST_F(CompagnonTest, QuitterRentreLAileEtSuitUneSeuleFoisEnMoinsDUneSeconde)
{
    compagnon.montrer();
    b.avancer(1.5);
    int suites = 0;
    compagnon.quitter([&] { ++suites; });
    EXPECT_TRUE(compagnon.quitte());
    EXPECT_TRUE(compagnon.aileRentree());
    EXPECT_TRUE(compagnon.panneau()->ignoreSouris());
    EXPECT_EQ(suites, 0);
    b.avancer(0.99);
    EXPECT_EQ(suites, 1); // the spring came to rest first
    b.avancer(1);
    EXPECT_EQ(suites, 1);
    // The pointer rule has stopped for good.
    b.pointeur.placer({300, 500});
    b.avancer(1);
    EXPECT_TRUE(compagnon.aileRentree());
}

TEST_F(CompagnonTest, QuitterSansImagesSuitParLaMinuterie)
{
    Essai::VariableTemporaire mesure("MESURE_GENIE", "1");
    compagnon.montrer();
    b.avancer(1.5);
    int suites = 0;
    testing::internal::CaptureStderr();
    compagnon.quitter([&] { ++suites; });
    // No frame comes: the spring never rests, the timer runs the continuation at 1.0 s.
    b.temps.avancer(0.99);
    EXPECT_EQ(suites, 0);
    b.temps.avancer(0.02);
    EXPECT_EQ(suites, 1);
    const std::string erreur = testing::internal::GetCapturedStderr();
    EXPECT_NE(erreur.find("aile qui rentre (quitter) : 1 images"), std::string::npos) << erreur;
    b.avancer(2);
    EXPECT_EQ(suites, 1);
}

TEST_F(CompagnonFenetreTest, QuitterEnModeFenetreSuitAuTourSuivant)
{
    compagnon.montrer();
    int suites = 0;
    compagnon.quitter([&] { ++suites; });
    EXPECT_EQ(suites, 0);
    b.temps.planificateur.executerTours();
    EXPECT_EQ(suites, 1);
}

TEST_F(CompagnonFenetreTest, LaFenetreDuCompagnon)
{
    compagnon.montrer();
    ASSERT_NE(compagnon.panneau(), nullptr);
    EXPECT_EQ(compagnon.aile(), nullptr);
    ASSERT_NE(compagnon.vueFenetre(), nullptr);
    EXPECT_EQ(compagnon.panneau()->identifiant(), "fenetre");
    EXPECT_EQ(compagnon.panneau()->niveau(), PanneauFlottant::niveauFlottant);
    // Right of the visible frame, above its bottom: (1512 - 200, 0 + 40).
    EXPECT_EQ(compagnon.panneau()->cadre(), (Rectangle{1312, 40, 170, 140}));
    EXPECT_EQ(compagnon.cadreVisible(), (Rectangle{1312, 40, 170, 140}));
    EXPECT_EQ(genie.cible(), (Rectangle{1312, 40, 170, 140}));
    EXPECT_EQ(compagnon.largeurEncoche(), 0);
    EXPECT_EQ(compagnon.vueFenetre()->size(), QSize(170, 140));
    b.avancer(0.1);
    EXPECT_TRUE(compagnon.vueFenetre()->anime());

    // Dragged by the mascot, 100 points left and 50 up; the place is remembered.
    QWidget* vue = compagnon.vueFenetre();
    QTest::mousePress(vue, Qt::LeftButton, Qt::NoModifier, QPoint(80, 70));
    QTest::mouseMove(vue, QPoint(-20, 20));
    QTest::mouseRelease(vue, Qt::LeftButton, Qt::NoModifier, QPoint(-20, 20));
    EXPECT_EQ(compagnon.panneau()->cadre(), (Rectangle{1212, 90, 170, 140}));
    EXPECT_EQ(b.preferences.cadreMemorise("compagnon"), (Rectangle{1212, 90, 170, 140}));
    EXPECT_EQ(genie.cible(), (Rectangle{1212, 90, 170, 140}));

    compagnon.panneau()->hide();
    EXPECT_EQ(compagnon.cadreVisible(), std::nullopt);
    EXPECT_EQ(genie.cible(), std::nullopt);
}

TEST_F(CompagnonFenetreTest, UnClicSansGlisserBasculeLePanneauUnGlissementNon)
{
    compagnon.montrer();
    int clics = 0;
    compagnon.quandClique = [&] { ++clics; };
    QWidget* vue = compagnon.vueFenetre();
    const Rectangle depart = compagnon.panneau()->cadre();
    const int seuil = QGuiApplication::styleHints()->startDragDistance();
    const QPoint appui(80, 70);

    struct Cas
    {
        const char* nom;
        QPoint deplacement;
        Qt::MouseButton bouton;
        int clics;
        bool deplace;
    };
    const Cas cas[] = {
        {"un clic sur place", {0, 0}, Qt::LeftButton, 1, false},
        {"un clic qui tremble sous le seuil", {seuil - 1, 0}, Qt::LeftButton, 1, false},
        {"un glissement au seuil", {0, seuil}, Qt::LeftButton, 0, true},
        {"le bouton droit", {0, 0}, Qt::RightButton, 0, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        compagnon.panneau()->placer(depart);
        clics = 0;
        QTest::mousePress(vue, c.bouton, Qt::NoModifier, appui);
        if (c.deplacement != QPoint()) QTest::mouseMove(vue, appui + c.deplacement);
        QTest::mouseRelease(vue, c.bouton, Qt::NoModifier, appui + c.deplacement);
        EXPECT_EQ(clics, c.clics);
        EXPECT_EQ(compagnon.panneau()->cadre() != depart, c.deplace);
    }

    // Two quick clicks: Qt tells the second press as a double click; each click toggles.
    clics = 0;
    QTest::mouseClick(vue, Qt::LeftButton, Qt::NoModifier, appui);
    const QPointF global = vue->mapToGlobal(QPointF(appui));
    QMouseEvent deuxieme(QEvent::MouseButtonDblClick, QPointF(appui), global, Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
    QApplication::sendEvent(vue, &deuxieme);
    QTest::mouseRelease(vue, Qt::LeftButton, Qt::NoModifier, appui);
    EXPECT_EQ(clics, 2);

    // A drag that comes back to its start is still a drag: no click at its end.
    clics = 0;
    QTest::mousePress(vue, Qt::LeftButton, Qt::NoModifier, appui);
    QTest::mouseMove(vue, appui + QPoint(3 * seuil, 0));
    QTest::mouseMove(vue, appui);
    QTest::mouseRelease(vue, Qt::LeftButton, Qt::NoModifier, appui);
    EXPECT_EQ(clics, 0);
}

TEST_F(CompagnonTest, LeMenuDuCompagnonTientLesCommandesDansLesDeuxModes)
{
    QAction misesAJour("Rechercher les mises à jour…");
    QAction quitter("Quitter");
    compagnon.montrer();
    compagnon.definirCommandes({&misesAJour, &quitter});
    EXPECT_EQ(compagnon.panneau()->actions(), (QList<QAction*>{&misesAJour, &quitter})) << "the wing already built";
    EXPECT_EQ(compagnon.panneau()->contextMenuPolicy(), Qt::ActionsContextMenu);

    b.preferences.emplacement.affecter(Emplacement::fenetre);
    compagnon.actualiser();
    ASSERT_NE(compagnon.vueFenetre(), nullptr);
    EXPECT_EQ(compagnon.panneau()->actions(), (QList<QAction*>{&misesAJour, &quitter})) << "the window built later";
    EXPECT_EQ(compagnon.panneau()->contextMenuPolicy(), Qt::ActionsContextMenu);

    compagnon.definirCommandes({&quitter});
    EXPECT_EQ(compagnon.panneau()->actions(), QList<QAction*>{&quitter});
}

TEST_F(CompagnonFenetreTest, UnCompagnonNeufRetrouveSaPlaceSaufHorsDesEcrans)
{
    b.preferences.memoriserCadre("compagnon", {400, 500, 300, 300});
    {
        CompagnonQt neuf{b.bureau(), b.preferences, b.mascotte, panneauSeance, genie};
        neuf.montrer();
        // The place, at the window's own size.
        EXPECT_EQ(neuf.panneau()->cadre(), (Rectangle{400, 500, 170, 140}));
    }
    b.preferences.memoriserCadre("compagnon", {4000, 500, 170, 140});
    CompagnonQt neuf{b.bureau(), b.preferences, b.mascotte, panneauSeance, genie};
    neuf.montrer();
    EXPECT_EQ(neuf.panneau()->cadre(), (Rectangle{1312, 40, 170, 140}));
}

TEST_F(CompagnonFenetreTest, CacherApresUnDelaiSaufSiMontrerVientAvant)
{
    compagnon.montrer();
    compagnon.cacher(1.5);
    b.avancer(1);
    compagnon.montrer();
    b.avancer(1);
    EXPECT_TRUE(compagnon.panneau()->isVisible());

    compagnon.cacher(1.5);
    b.avancer(1.49);
    EXPECT_TRUE(compagnon.panneau()->isVisible());
    b.avancer(0.02);
    EXPECT_FALSE(compagnon.panneau()->isVisible());

    compagnon.montrer();
    compagnon.cacher(0);
    b.avancer(0);
    EXPECT_FALSE(compagnon.panneau()->isVisible());
}

TEST_F(CompagnonTest, CacherNeFaitRienEnModeEncoche)
{
    compagnon.montrer();
    compagnon.cacher(0);
    b.avancer(1);
    EXPECT_TRUE(compagnon.panneau()->isVisible());
}

TEST_F(CompagnonTest, ActualiserApresUnChangementDEmplacement)
{
    compagnon.montrer();
    b.avancer(1.5);
    panneauSeance.ouvrir();
    b.avancer(1.5);
    ASSERT_TRUE(panneauSeance.visible());

    // To the window: the wing goes, the session panel closes, the window shows (the wing was shown).
    b.preferences.emplacement.affecter(Emplacement::fenetre);
    compagnon.actualiser();
    EXPECT_EQ(compagnon.panneau()->identifiant(), "fenetre");
    EXPECT_TRUE(compagnon.panneau()->isVisible());
    b.avancer(1);
    EXPECT_FALSE(panneauSeance.visible());

    // Hidden, then back to the notch: notch mode shows the wing all the same.
    compagnon.panneau()->hide();
    b.preferences.emplacement.affecter(Emplacement::automatique);
    compagnon.actualiser();
    EXPECT_EQ(compagnon.panneau()->identifiant(), "encoche");
    EXPECT_TRUE(compagnon.panneau()->isVisible());

    // Hidden in window mode: stays hidden.
    b.preferences.emplacement.affecter(Emplacement::fenetre);
    compagnon.actualiser();
    ASSERT_NE(compagnon.panneau(), nullptr);
    compagnon.panneau()->hide();
    compagnon.actualiser();
    EXPECT_EQ(compagnon.panneau(), nullptr);
}

TEST_F(CompagnonTest, LEncocheVirtuelleSuitLeMode)
{
    EncocheVirtuelle encoche(b.bureau(), b.preferences);
    EXPECT_TRUE(encoche.panneau().isVisible());
    EXPECT_EQ(encoche.panneau().cadre(), (Rectangle{664, 950, 185, 32}));
    EXPECT_TRUE(encoche.panneau().ignoreSouris());
    EXPECT_EQ(encoche.panneau().niveau(), PanneauFlottant::niveauEncoche);
    const QImage image = Essai::rendu(encoche.panneau());
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(92, 31), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(0, 31).alpha(), 0); // the lower corners are rounded
    EXPECT_EQ(image.pixelColor(184, 31).alpha(), 0);

    b.preferences.emplacement.affecter(Emplacement::fenetre);
    EXPECT_FALSE(encoche.panneau().isVisible());
    b.preferences.emplacement.affecter(Emplacement::encoche);
    EXPECT_TRUE(encoche.panneau().isVisible());
    b.encoche(false);
    EXPECT_FALSE(encoche.panneau().isVisible());
}

TEST_F(CompagnonTest, ImagesDeLAileEtDeLaFenetre)
{
    compagnon.montrer();
    b.avancer(2);
    ASSERT_EQ(compagnon.aile()->decalage(), 0);
    // The wing beside the notch, over a light bar, at four times its size.
    QImage barre(200 * 4, 32 * 4, QImage::Format_ARGB32_Premultiplied);
    barre.fill(QColor(0xEC, 0xEC, 0xEE));
    {
        QPainter p(&barre);
        p.scale(4, 4);
        p.fillRect(QRectF(0, 0, 849 - 800, 32), Qt::black);
        p.drawImage(QPointF(833 - 800, 0), Essai::rendu(*compagnon.panneau()));
    }
    Essai::enregistrer(barre, "aile-encoche");
    const QImage aileSeule = Essai::rendu(*compagnon.panneau());
    // Black at the wing's left, the mascot's colours within it, clear past its flare.
    EXPECT_EQ(aileSeule.pixelColor(5, 16), QColor(Qt::black));
    EXPECT_EQ(aileSeule.pixelColor(68, 20).alpha(), 0);
    int couleurs = 0;
    for (int x = 20; x < 56; ++x)
        for (int y = 3; y < 29; ++y) {
            const QColor c = aileSeule.pixelColor(x, y);
            couleurs += c.blue() > 180 && c.red() > 140;
        }
    EXPECT_GT(couleurs, 100);

    b.preferences.emplacement.affecter(Emplacement::fenetre);
    compagnon.actualiser();
    b.avancer(0.5);
    Essai::enregistrer(Essai::rendu(*compagnon.panneau()), "compagnon-fenetre");
}
