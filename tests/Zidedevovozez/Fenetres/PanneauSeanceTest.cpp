#include "Zidedevovozez/Fenetres/CalqueGenie.hpp"
#include "Zidedevovozez/Fenetres/Genie.hpp"
#include "Zidedevovozez/Fenetres/PanneauFlottant.hpp"
#include "Zidedevovozez/Fenetres/PanneauSeanceQt.hpp"
#include "Zidedevovozez/Fenetres/support/BureauEssai.hpp"
#include "Zidedevovozez/Fenetres/support/ContenuEssai.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>

using namespace Zidedevovozez;
using Fondation::Rectangle;
using Fondation::Taille;
using Plateforme::Ecran;

namespace {

/// A screen whose wing starts at x = `aile` (its right top area 16 points further right).
Ecran ecranAvecAileA(double aile)
{
    Ecran e = Essai::ecranPrincipal();
    e.margeHaut = 32;
    e.zoneHautGauche = Rectangle{0, 950, aile - 100, 32};
    e.zoneHautDroite = Rectangle{aile + 16, 950, 1512 - aile - 16, 32};
    return e;
}

/// The main screen with `libre` as its visible frame (a bar or a dock elsewhere than at the top).
Ecran ecranLibre(Rectangle libre)
{
    Ecran e = Essai::ecranPrincipal();
    e.cadreVisible = libre;
    return e;
}

struct PanneauSeanceTest : testing::Test
{
    Essai::BureauEssai b;
    Genie genie{b.bureau(), b.preferences, b.mascotte};
    QSize tailleContenu{400, 500};
    std::vector<double> hauteursMax;
    QPointer<Essai::ContenuEssai> contenu;
    PanneauSeanceQt panneau{b.bureau(), genie, [this](double hauteurMax, double arrondi) {
                                hauteursMax.push_back(hauteurMax);
                                EXPECT_EQ(arrondi, 26);
                                auto c = std::make_unique<Essai::ContenuEssai>(tailleContenu);
                                contenu = c.get();
                                return c;
                            }};

    PanneauSeanceTest() { b.encoche(true); }

    /// Opens the panel and lets the pour run to its end.
    void ouvrirEtAttendre()
    {
        panneau.ouvrir();
        b.avancer(1.5);
    }
    Rectangle cadre() const { return panneau.panneau()->cadre(); }
};

} // namespace

TEST(PanneauSeance, HauteurMax)
{
    auto ecranVisible = [](double hauteur) {
        Ecran e = Essai::ecranPrincipal();
        e.cadreVisible.hauteur = hauteur;
        return std::vector<Ecran>{e};
    };
    EXPECT_DOUBLE_EQ(PanneauSeanceQt::hauteurMax(ecranVisible(900)), 460);
    EXPECT_DOUBLE_EQ(PanneauSeanceQt::hauteurMax(ecranVisible(500)), 240);
    EXPECT_DOUBLE_EQ(PanneauSeanceQt::hauteurMax(ecranVisible(958)), 500.6);
    EXPECT_DOUBLE_EQ(PanneauSeanceQt::hauteurMax({}), 390);
}

TEST(PanneauSeance, CadreSousLAileOuSousLeHautDeLaZoneLibre)
{
    struct Cas
    {
        const char* nom;
        std::vector<Ecran> ecrans;
        Taille taille;
        bool horsEcran;
        Rectangle attendu;
    };
    const Fondation::Point origine{100, 200};
    const Cas cas[] = {
        {"aile de 1000 à 1069, centré sur elle", {ecranAvecAileA(1000)}, {416, 300}, false, {826.5, 646, 416, 300}},
        {"aile près du bord droit", {ecranAvecAileA(1400)}, {416, 300}, false, {1088, 646, 416, 300}},
        {"aile près du bord gauche", {ecranAvecAileA(120)}, {416, 300}, false, {8, 646, 416, 300}},
        {"plus large que l'écran : le bord droit gagne",
         {ecranAvecAileA(1000)},
         {1600, 300},
         false,
         {-96, 646, 1600, 300}},
        {"encoche virtuelle", {Essai::ecranAEncoche()}, {416, 516}, false, {659.5, 430, 416, 516}},
        // Without a wing (window mode, the tab tour), under the top of the free area, on the screen.
        {"sans encoche : sous le haut de la zone libre",
         {Essai::ecranPrincipal()},
         {416, 300},
         false,
         {548, 654, 416, 300}},
        {"zone libre décalée par un dock à gauche",
         {ecranLibre({60, 40, 1452, 918})},
         {416, 516},
         false,
         {578, 438, 416, 516}},
        {"sans encoche, plus large que la zone libre : le bord droit gagne",
         {Essai::ecranPrincipal()},
         {1600, 300},
         false,
         {-96, 654, 1600, 300}},
        {"sans encoche, plus haut que la zone libre : le haut reste sous la barre",
         {Essai::ecranPrincipal()},
         {416, 1000},
         false,
         {548, -46, 416, 1000}},
        {"sans écran : garde son origine", {}, {416, 300}, false, {100, 200, 416, 300}},
        {"capture : hors de l'écran", {Essai::ecranAEncoche()}, {416, 300}, true, {-20000, -20000, 416, 300}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(PanneauSeanceQt::cadre(c.taille, c.ecrans, c.horsEcran, origine), c.attendu);
    }
}

TEST_F(PanneauSeanceTest, LOuvertureMesurePlaceVerseEtDonneLeClavier)
{
    panneau.ouvrir();
    ASSERT_NE(panneau.panneau(), nullptr);
    // The visible frame of the notched screen stops under the notch's band: 0.7 × 950 - 170.
    EXPECT_EQ(hauteursMax, std::vector<double>{495});
    EXPECT_EQ(panneau.panneau()->niveau(), PanneauFlottant::niveauBarre);
    EXPECT_TRUE(panneau.panneau()->prendClavier());
    EXPECT_TRUE(b.apparence.estSombre(panneau.contenu()));
    // First placed at 416 × 300 under the wing, then at the content's measured size.
    EXPECT_EQ(cadre(), (Rectangle{659.5, 646, 416, 300}));
    b.avancer(0);
    EXPECT_EQ(panneau.taille(), (Taille{416, 516}));
    EXPECT_EQ(cadre(), (Rectangle{659.5, 430, 416, 516}));

    b.avancer(0.3);
    ASSERT_EQ(genie.calquesActifs().size(), 1u);
    EXPECT_TRUE(genie.calquesActifs().front()->sortie());
    EXPECT_FALSE(panneau.panneau()->isVisible());
    EXPECT_TRUE(panneau.visible()); // pouring out counts as open
    b.avancer(0.6);
    EXPECT_TRUE(panneau.panneau()->isVisible());
    EXPECT_TRUE(panneau.panneau()->isActiveWindow());
    b.avancer(0.06);
    EXPECT_EQ(QApplication::focusWidget(), contenu->champ);
}

TEST_F(PanneauSeanceTest, LeContenuEstRefaitAChaqueOuverture)
{
    ouvrirEtAttendre();
    QPointer<Essai::ContenuEssai> premier = contenu;
    panneau.fermer();
    b.avancer(1);
    ouvrirEtAttendre();
    EXPECT_TRUE(premier.isNull());
    EXPECT_NE(contenu, nullptr);
    EXPECT_EQ(hauteursMax.size(), 2u);
}

TEST_F(PanneauSeanceTest, GrandirTout_de_suiteRetrecirApresUnePause)
{
    tailleContenu = {400, 284};
    ouvrirEtAttendre();
    ASSERT_EQ(cadre().hauteur, 300);

    contenu->changerTaille({400, 404});
    b.avancer(0);
    EXPECT_EQ(cadre().hauteur, 420);
    EXPECT_EQ(cadre().maxY(), 946); // it still hangs 4 points under the wing

    contenu->changerTaille({400, 284});
    b.avancer(0);
    b.avancer(0.89);
    EXPECT_EQ(cadre().hauteur, 420);
    b.avancer(0.02);
    EXPECT_EQ(cadre().hauteur, 300);
    EXPECT_EQ(cadre().maxY(), 946);

    // A shrink superseded by another size within 0.9 s is never applied.
    contenu->changerTaille({400, 404});
    b.avancer(0);
    contenu->changerTaille({400, 184});
    b.avancer(0.5);
    contenu->changerTaille({400, 354});
    b.avancer(0.5);
    EXPECT_EQ(cadre().hauteur, 420);
    b.avancer(0.5);
    EXPECT_EQ(cadre().hauteur, 370);
}

TEST_F(PanneauSeanceTest, PendantLOuvertureUneTaillePlusPetiteSAppliqueAussitot)
{
    tailleContenu = {300, 184};
    panneau.ouvrir();
    b.avancer(0);
    // Smaller than the first 416 × 300, and applied at once: the pour leaves from the right shape.
    EXPECT_EQ(cadre(), (Rectangle{709.5, 746, 316, 200}));
}

TEST_F(PanneauSeanceTest, UnContenuQuiNeSeMesureJamaisNeRetientPasLOuverture)
{
    tailleContenu = {0, 0};
    panneau.ouvrir();
    EXPECT_TRUE(genie.calquesActifs().empty());
    // A few turns of the loop, not a delay: the pour out starts at the first size.
    b.temps.planificateur.executerTours();
    EXPECT_EQ(genie.calquesActifs().size(), 1u);
    EXPECT_EQ(panneau.taille(), (Taille{0, 0}));
    EXPECT_EQ(cadre(), (Rectangle{659.5, 646, 416, 300}));
}

TEST_F(PanneauSeanceTest, EnCaptureHorsDeLEcranSansVerser)
{
    panneau.horsEcran = true;
    panneau.ouvrir();
    EXPECT_TRUE(panneau.panneau()->isVisible());
    EXPECT_TRUE(genie.calquesActifs().empty());
    EXPECT_EQ(cadre(), (Rectangle{-20000, -20000, 416, 300}));
    b.avancer(0.06);
    EXPECT_EQ(cadre(), (Rectangle{-20000, -20000, 416, 516}));
    EXPECT_EQ(QApplication::focusWidget(), contenu->champ);
    EXPECT_TRUE(genie.calquesActifs().empty());
}

TEST_F(PanneauSeanceTest, EchapFermeParLaGoutte)
{
    ouvrirEtAttendre();
    ASSERT_TRUE(panneau.panneau()->isActiveWindow());
    const auto avant = b.temps.maintenant();
    QKeyEvent appui(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(contenu->champ, &appui);
    ASSERT_EQ(genie.calquesActifs().size(), 1u);
    EXPECT_FALSE(genie.calquesActifs().front()->sortie());
    EXPECT_EQ(panneau.fermeLe(), avant);
    b.avancer(0.5);
    EXPECT_FALSE(panneau.visible());
    EXPECT_TRUE(genie.calquesActifs().empty());
}

TEST_F(PanneauSeanceTest, FermeSansGoutteDepuisSonPropreChampLeContenuVitJusquAuTourSuivant)
{
    // Where nothing can be poured into (here no wing and no companion; elsewhere no compositor), the panel closes
    // inside the call. The content is often what asked: Return in the intention field starts the session, which
    // closes the panel, and the field goes on handling its key after that.
    ouvrirEtAttendre();
    b.encoche(false);
    QPointer<QLineEdit> champ = contenu->champ;
    bool vivantApresFermeture = false;
    QObject::connect(champ, &QLineEdit::returnPressed, [&] {
        panneau.fermer();
        vivantApresFermeture = !champ.isNull();
    });
    QKeyEvent appui(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(champ, &appui);
    EXPECT_FALSE(panneau.visible());
    EXPECT_TRUE(genie.calquesActifs().empty()) << "closed at once, without a pour";
    EXPECT_TRUE(vivantApresFermeture);
    EXPECT_EQ(panneau.contenu(), nullptr) << "the panel no longer measures it";
    Essai::traiterEvenements();
    EXPECT_TRUE(champ.isNull()) << "gone once its event is over";
}

TEST_F(PanneauSeanceTest, PerdreLeClavierFermeParLaGoutte)
{
    ouvrirEtAttendre();
    ASSERT_TRUE(panneau.panneau()->isActiveWindow());
    // Another application's window comes in front.
    QWidget autre;
    autre.show();
    autre.activateWindow();
    Essai::traiterEvenements();
    ASSERT_EQ(genie.calquesActifs().size(), 1u);
    EXPECT_FALSE(genie.calquesActifs().front()->sortie());
    b.avancer(0.5);
    EXPECT_FALSE(panneau.visible());
    EXPECT_TRUE(genie.calquesActifs().empty());
}

TEST_F(PanneauSeanceTest, FermerUnPanneauFermeNeChangeRien)
{
    panneau.fermer();
    EXPECT_EQ(panneau.fermeLe(), Mascotte::passeLointain);
    ouvrirEtAttendre();
    panneau.fermer();
    const auto ferme = panneau.fermeLe();
    b.avancer(1);
    panneau.fermer();
    EXPECT_EQ(panneau.fermeLe(), ferme);
    EXPECT_TRUE(genie.calquesActifs().empty());
}

TEST_F(PanneauSeanceTest, FermerPuisSuitLaGoutteEtJamaisDansLAppel)
{
    int suites = 0;
    panneau.fermer([&] { ++suites; });
    EXPECT_EQ(suites, 0);
    b.avancer(0);
    EXPECT_EQ(suites, 1);

    ouvrirEtAttendre();
    panneau.fermer([&] { ++suites; });
    EXPECT_EQ(genie.calquesActifs().size(), 1u);
    b.avancer(0.3);
    EXPECT_EQ(suites, 1);
    b.avancer(0.2);
    EXPECT_EQ(suites, 2);
    b.avancer(2);
    EXPECT_EQ(suites, 2);
}

TEST_F(PanneauSeanceTest, RefermerPendantQuIlSortLeLaisseFerme)
{
    // A second tap on the wing while the panel pours out: the close wins, the panel ends up closed.
    panneau.ouvrir();
    b.avancer(0.4);
    ASSERT_EQ(genie.calquesActifs().size(), 1u);
    ASSERT_TRUE(panneau.visible());
    panneau.fermer();
    b.avancer(2);
    EXPECT_FALSE(panneau.visible());
    EXPECT_FALSE(panneau.panneau()->isVisible());
}

TEST_F(PanneauSeanceTest, LesBalayagesVersentToutEtSuiventUneFois)
{
    auto titree = [](const char* nom, int x) {
        auto w = std::make_unique<QWidget>();
        w->setObjectName(nom);
        w->setGeometry(x, 300, 300, 200);
        w->show();
        return w;
    };
    auto principale = titree("panneau", 100);
    auto autre = titree("reglages", 500);
    ouvrirEtAttendre();
    Essai::traiterEvenements();

    int suites = 0;
    panneau.rentrerFenetresTitrees([&] { ++suites; });
    EXPECT_EQ(genie.calquesActifs().size(), 3u);
    b.avancer(0.3);
    EXPECT_EQ(suites, 0);
    b.avancer(0.2);
    EXPECT_EQ(suites, 1);
    EXPECT_FALSE(principale->isVisible());
    EXPECT_FALSE(autre->isVisible());
    EXPECT_FALSE(panneau.visible());

    // Only the main panel, a short delay after it has landed.
    principale->show();
    autre->show();
    Essai::traiterEvenements();
    panneau.rentrerPanneaux([&] { ++suites; });
    EXPECT_EQ(genie.calquesActifs().size(), 1u);
    b.avancer(0.4);
    EXPECT_EQ(suites, 1);
    EXPECT_TRUE(genie.calquesActifs().empty());
    b.avancer(0.02);
    EXPECT_EQ(suites, 2);
    EXPECT_FALSE(principale->isVisible());
    EXPECT_TRUE(autre->isVisible());

    // Nothing to pour: later all the same, never within the call.
    autre->hide();
    panneau.rentrerPanneaux([&] { ++suites; });
    panneau.rentrerFenetresTitrees([&] { ++suites; });
    EXPECT_EQ(suites, 2);
    b.avancer(0.1);
    EXPECT_EQ(suites, 4);
}
