// The notebook's window on Qt's offscreen platform: where it goes, what the field does with the keys and the
// close button, what it looks like.

#include "Zidedevovozez/Carnet/FenetreCarnet.hpp"

#include "RozuriruveUI/HintPanel.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "Zidedevovozez/Carnet/ChampCarnet.hpp"
#include "Zidedevovozez/Fenetres/PanneauFlottant.hpp"
#include "Zidedevovozez/Fenetres/support/BureauEssai.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Zidedevovozez;

namespace {

struct FenetreCarnetTest : testing::Test
{
    FenetreCarnetTest()
    {
        fenetre.quandPerdClavier = [this] { ++pertes; };
    }

    void ouvrir()
    {
        fenetre.ouvrir([this](const std::string& t) { validations.push_back(t); }, [this] { ++annulations; });
        b.avancer(0.1); // the field takes the keyboard 0.05 s after the opening
    }

    Essai::BureauEssai b;
    Zidedevovozez::Bureau bureau = b.bureau();
    RozuriruveUI::HintPanel bulles{{b.ecrans, b.apparence, b.images}};
    FenetreCarnet fenetre{bureau, bulles};
    std::vector<std::string> validations;
    int annulations = 0;
    int pertes = 0;
};

} // namespace

TEST_F(FenetreCarnetTest, EnHautAuCentreDuCadreVisibleALaTailleDeSaCapsule)
{
    ouvrir();
    ASSERT_TRUE(fenetre.visible());
    PanneauFlottant& panneau = *fenetre.panneau();
    // The tests' primary screen: 1512 x 982 under a 24-point bar.
    EXPECT_EQ(panneau.cadre(), (Fondation::Rectangle{468, 982 - 24 - 4 - 72, 576, 72}));
    EXPECT_EQ(panneau.geometry(), QRect(468, 24 + 4, 576, 72));
    EXPECT_TRUE(panneau.prendClavier());
    EXPECT_EQ(panneau.niveau(), PanneauFlottant::niveauFlottant);
    EXPECT_EQ(fenetre.champ()->size(), QSize(576, 72));

    // A 1280 x 1024 screen with nothing at its top: (352, 4) from its top-left corner.
    Plateforme::Ecran grand = Essai::ecranPrincipal();
    grand.cadre = {0, 0, 1280, 1024};
    grand.cadreVisible = grand.cadre;
    b.ecrans.changer({grand});
    ouvrir();
    EXPECT_EQ(panneau.cadre(), (Fondation::Rectangle{352, 1024 - 4 - 72, 576, 72}));
}

TEST_F(FenetreCarnetTest, SansEcranLaFenetreGardeSaPlaceEtPrendSaTailleEntiere)
{
    b.ecrans.changer({});
    ouvrir();
    ASSERT_TRUE(fenetre.visible());
    EXPECT_EQ(fenetre.panneau()->cadre().taille(), (Fondation::Taille{576, 72}));
}

TEST_F(FenetreCarnetTest, EntreeDonneLeTexteTelQuelEtEchapAnnule)
{
    ouvrir();
    QLineEdit& champ = fenetre.champ()->champ();
    EXPECT_TRUE(champ.hasFocus()) << "the field has the keyboard";
    EXPECT_TRUE(champ.text().isEmpty());
    QTest::keyClicks(&champ, "  id");
    QInputMethodEvent accent; // the "é" comes composed, as an input method gives it
    accent.setCommitString("é");
    QApplication::sendEvent(&champ, &accent);
    QTest::keyClicks(&champ, "e  ");
    QTest::keyClick(&champ, Qt::Key_Return);
    EXPECT_EQ(validations, std::vector<std::string>{"  idée  "});
    EXPECT_EQ(annulations, 0);

    // A new opening, a new empty field.
    ouvrir();
    EXPECT_TRUE(fenetre.champ()->champ().text().isEmpty());
    QTest::keyClicks(&fenetre.champ()->champ(), "perdue");
    QTest::keyClick(&fenetre.champ()->champ(), Qt::Key_Escape);
    EXPECT_EQ(annulations, 1);
    EXPECT_EQ(validations.size(), 1u);

    // Escape reaching the panel itself does the same.
    QTest::keyClick(fenetre.panneau(), Qt::Key_Escape);
    EXPECT_EQ(annulations, 2);
}

TEST_F(FenetreCarnetTest, LeBoutonFermerAnnuleDansSonCercleSeulement)
{
    ouvrir();
    QAbstractButton& fermer = fenetre.champ()->boutonFermer();
    EXPECT_EQ(fermer.size(), QSize(30, 30));
    EXPECT_EQ(fermer.accessibleName(), "Fermer");
    QTest::mouseClick(&fermer, Qt::LeftButton, {}, QPoint(1, 1)); // a corner, outside the circle
    EXPECT_EQ(annulations, 0);
    QTest::mouseClick(&fermer, Qt::LeftButton, {}, QPoint(15, 15));
    EXPECT_EQ(annulations, 1);
}

TEST_F(FenetreCarnetTest, CacherEtRouvrirReutiliseLaFenetre)
{
    ouvrir();
    PanneauFlottant* premier = fenetre.panneau();
    fenetre.cacher();
    EXPECT_FALSE(fenetre.visible());
    ouvrir();
    EXPECT_EQ(fenetre.panneau(), premier);
    EXPECT_TRUE(fenetre.visible());
}

TEST_F(FenetreCarnetTest, ImageDuCarnet)
{
    for (const bool sombre : {false, true}) {
        // Always dark, whatever the desktop says.
        b.apparence.forcerSombre(sombre);
        ouvrir();
        ChampCarnet& champ = *fenetre.champ();
        EXPECT_EQ(champ.indication().texte(), "Entrée pour ranger");
        EXPECT_EQ(champ.champ().placeholderText(), "Une pensée à mettre de côté…");
        const QImage image = Essai::rendu(champ);
        Essai::enregistrer(image, sombre ? "carnet-bureau-sombre" : "carnet-bureau-clair");
        EXPECT_EQ(qAlpha(image.pixel(2, 2)), 0) << "clear around the capsule";
        EXPECT_EQ(qAlpha(image.pixel(8 + 28, 36)), 255) << "the capsule is opaque";
        // The night sky of the dark capsule, whatever the desktop's appearance.
        const QColor milieu = image.pixelColor(300, 14);
        EXPECT_LT(milieu.lightness(), 128) << sombre;
    }
}
