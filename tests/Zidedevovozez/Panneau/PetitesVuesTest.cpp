/*
 * Checks the panel's small building blocks by measuring their geometry, reading rendered pixels
 * and querying what they expose to accessibility. A widget is usually built, shown at a fixed
 * width by the test helper, then rendered to an image whose pixels are compared with exact
 * colours. Appearance is forced on a widget or its parent, so light and dark can be compared
 * within one test. The expected sizes are literal numbers, so changing a proportion in a widget
 * means changing them here too.
 */
#include "Plateforme/Apparence.hpp"
#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveReverie/ReveriePolices.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "RozuriruveUI/support/Kit.hpp"
#include "Zidedevovozez/Panneau/Carte.hpp"
#include "Zidedevovozez/Panneau/ChiffreReverie.hpp"
#include "Zidedevovozez/Panneau/Couleurs.hpp"
#include "Zidedevovozez/Panneau/PastilleIcone.hpp"
#include "Zidedevovozez/Panneau/TitreEncadre.hpp"
#include "Zidedevovozez/Panneau/TitreSection.hpp"
#include "Zidedevovozez/Panneau/support/BancPanneau.hpp"
#include "commun/qt/ApplicationEssai.hpp"
#include "tokens/Tokens.hpp"

#include <QAccessible>
#include <QBoxLayout>

using namespace Zidedevovozez;
namespace Reverie = RozuriruveReverie::Reverie;

namespace {

using PetitesVuesTest = Essai::BancPanneau;

TEST_F(PetitesVuesTest, UnePastilleDe30PorteUneIconeDe15Virgule6SurDesCoinsDe9Virgule6)
{
    PastilleIcone pastille("lightbulb", Couleurs::pensee(), 30);
    EXPECT_EQ(pastille.size(), QSize(30, 30));
    // For a side of 30, the icon takes 30 × 0.52 = 15.6 and the corner radius is 30 × 0.32 = 9.6.
    // Neither is rounded to whole pixels, which the tolerance of 1e-9 would reveal.
    EXPECT_NEAR(pastille.cadreIcone().width(), 15.6, 1e-9);
    EXPECT_NEAR(pastille.cadreIcone().center().x(), 15, 1e-9);
    EXPECT_NEAR(pastille.rayon(), 9.6, 1e-9);

    Essai::montrer(pastille, 30);
    const QImage image = Essai::rendu(pastille);
    // The square's colour beside the icon, nothing in the very corner, ink inside the icon's square.
    EXPECT_EQ(image.pixelColor(3, 15), QColor(0xF3DC8E));
    // Full transparency here shows that the rounded corner leaves the background unpainted instead
    // of filling it with some colour.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    bool encre = false;
    // Centred on 15, the icon spans 7.2 to 22.8 across, so pixels 8 to 22 cover it. One pixel of
    // pure ink is enough, since antialiased edges blend with the square.
    for (int y = 8; y < 23; ++y)
        for (int x = 8; x < 23; ++x)
            encre = encre || image.pixelColor(x, y) == Reverie::encre().pour(false);
    EXPECT_TRUE(encre);
    // The icon is decoration, so it is reported as invisible to assistive technology although it
    // is drawn.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(&pastille)->state().invisible);
}

TEST_F(PetitesVuesTest, LaCouleurDesPenseesSuitLApparenceDuPanneauOuvert)
{
    EXPECT_EQ(Couleurs::pensee().pour(false), QColor(0xF3DC8E));
    EXPECT_EQ(Couleurs::pensee().pour(true), QColor(0x5B5536));
    QWidget panneau;
    auto* pastille = new PastilleIcone("lightbulb", Couleurs::pensee(), 24, &panneau);
    Essai::montrer(panneau, 24);
    EXPECT_EQ(Essai::rendu(*pastille).pixelColor(2, 12), QColor(0xF3DC8E));
    // Dark is forced on the parent once the chip is already shown. The same chip must then draw
    // the other colour, so a colour resolved only at construction would fail here.
    Plateforme::Apparence::forcerSombre(panneau);
    EXPECT_EQ(Essai::rendu(*pastille).pixelColor(2, 12), QColor(0x5B5536));
}

TEST_F(PetitesVuesTest, LaPaletteBrumeEstCelleQueLApplicationInstalle)
{
    const Tokens::BrandPalette& brume = Couleurs::brume();
    EXPECT_EQ(brume.name, "Brume");
    EXPECT_EQ(brume.deep, Tokens::RGB(0x1E2B45));
    EXPECT_EQ(brume.whisper, Tokens::RGB(0xE3ECFA));
    EXPECT_EQ(brume.accent, Tokens::RGB(0x8AAEE0));
    EXPECT_EQ(brume.darkPanel, Tokens::RGB(0x18233A));
    EXPECT_EQ(brume.darkSurface, Tokens::RGB(0x2A3A58));
    EXPECT_FALSE(brume.darkCanvas);
    EXPECT_FALSE(brume.darkMutedText);
    // Comparing the whole palette with the current one ties the values above to what is really in
    // force, not just to a constant.
    EXPECT_EQ(Tokens::Palette::actuelle(), brume);
}

TEST_F(PetitesVuesTest, UnTitreDeCarteResserreSesLignes)
{
    const QString deuxLignes = QStringLiteral("Préparer l'atelier\nRelire le chapitre");
    TitreEncadre titre(deuxLignes, 30);
    EXPECT_DOUBLE_EQ(TitreEncadre::interlignePour(30), -1.8);
    RozuriruveUI::Texte ordinaire(deuxLignes);
    ordinaire.setPolice(RozuriruveReverie::ReveriePolices::serifReverie(30));
    // Two lines have a single gap between them, so the title is shorter than ordinary text by 1.8
    // once. Size hints are whole pixels, hence a tolerance of about one.
    EXPECT_NEAR(titre.sizeHint().height(), ordinaire.sizeHint().height() - 1.8, 1.01);
    EXPECT_EQ(titre.miseEnPage(-1).nombreDeLignes(), 2);

    QAccessibleInterface* acces = QAccessible::queryAccessibleInterface(&titre);
    EXPECT_EQ(acces->role(), QAccessible::Heading);
    EXPECT_EQ(acces->text(QAccessible::Name), deuxLignes);
    TitreSection section("Pomodoro");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&section)->role(), QAccessible::Heading);
    EXPECT_EQ(section.texte(), "Pomodoro");
    // Comparing laid-out sizes checks the section title's font, sans 17 at weight 600, without
    // fixing pixel numbers that depend on the font's metrics.
    EXPECT_EQ(
        section.miseEnPage(-1).taille(),
        RozuriruveUI::MiseEnPageTexte("Pomodoro", {RozuriruveReverie::ReveriePolices::sans(17, 600)}, -1).taille());
}

TEST_F(PetitesVuesTest, UnChiffrePoseSaLegendeSixPointsDessous)
{
    ChiffreReverie chiffre("25 min", "concentrée", 28);
    Essai::montrer(chiffre, 120);
    const QRect valeur = chiffre.valeur().geometry();
    const QRect legende = chiffre.legende().geometry();
    EXPECT_EQ(valeur.left(), 0);
    EXPECT_EQ(legende.left(), 0);
    // QRect::bottom() is the last row inside the rectangle, so one more is subtracted. A value on
    // rows 0 to 33 with a caption starting at 40 gives 40 - 33 - 1 = 6.
    EXPECT_EQ(legende.top() - valeur.bottom() - 1, 6);
    EXPECT_EQ(valeur.size(), chiffre.valeur().sizeHint());
    // Digits of one width: "11" is as wide as "00".
    ChiffreReverie uns("11", "", 28), zeros("00", "", 28);
    EXPECT_EQ(uns.valeur().sizeHint().width(), zeros.valeur().sizeHint().width());
}

/// A one-line text standing in for a card's content.
QWidget* ligne(const QString& texte)
{
    // Returned without a parent, so whoever receives it must take it over; the tests pass it
    // straight to a Carte. Zero margins keep the card's own padding the only offset measured.
    auto* contenu = new QWidget;
    auto* boite = new QVBoxLayout(contenu);
    boite->setContentsMargins(0, 0, 0, 0);
    boite->addWidget(new RozuriruveUI::Texte(texte));
    return contenu;
}

TEST_F(PetitesVuesTest, UneCarteCourtePrendToutLaLargeurEtCommenceAGauche)
{
    QWidget colonne;
    auto* boite = new QVBoxLayout(&colonne);
    boite->setContentsMargins(0, 0, 0, 0);
    boite->setSpacing(0);
    auto* haut = new Carte(ligne("Une ligne"), 18, 14);
    auto* bas = new Carte(ligne("Une autre"), 18, 16);
    boite->addWidget(haut);
    boite->addWidget(bas);
    Essai::montrer(colonne, 392);
    EXPECT_EQ(haut->width(), 392);
    EXPECT_EQ(haut->contenu().geometry().topLeft(), QPoint(14, 14));
    EXPECT_EQ(bas->contenu().geometry().topLeft(), QPoint(16, 16));
    // The padding of 14 is taken on both sides, leaving 364 for the content even though its text
    // is much shorter.
    EXPECT_EQ(haut->contenu().width(), 392 - 28);

    // Each border lies inside its card: the last row of one and the first of the other both carry one.
    const QImage image = Essai::rendu(colonne);
    const QColor papier = Reverie::papier().pour(false);
    // With no spacing in the column, the lower card's top is the first row after the upper card.
    // Rows just before and at the junction are borders, and the rows beyond them are already
    // paper, so each border is one pixel thick. Column 196 is mid-width, away from the rounded
    // corners.
    const int jonction = bas->y();
    EXPECT_NE(image.pixelColor(196, jonction - 1), papier);
    EXPECT_NE(image.pixelColor(196, jonction), papier);
    EXPECT_EQ(image.pixelColor(196, jonction - 2), papier);
    EXPECT_EQ(image.pixelColor(196, jonction + 1), papier);
}

TEST_F(PetitesVuesTest, UneCarteSombreEstBleuNuitBordeeDeBlancA6Pourcent)
{
    Carte carte(ligne("Une ligne"), 18, 14);
    Plateforme::Apparence::forcerSombre(carte);
    Essai::montrer(carte, 300);
    const QImage image = Essai::rendu(carte);
    EXPECT_EQ(image.pixelColor(150, carte.height() / 2 + 6), QColor(0x161B28));
    const QColor bord = image.pixelColor(150, 0);
    const QColor encre(0xEEF0F6), papier(0x161B28);
    // The border is ink laid at 6% over paper: red gives 22 + (238 - 22) × 0.06 = 34.96 and blue
    // 40 + (246 - 40) × 0.06 = 52.36. The tolerance absorbs rounding to whole channel values.
    EXPECT_NEAR(bord.red(), papier.red() + (encre.red() - papier.red()) * 0.06, 1.5);
    EXPECT_NEAR(bord.blue(), papier.blue() + (encre.blue() - papier.blue()) * 0.06, 1.5);
}

} // namespace
