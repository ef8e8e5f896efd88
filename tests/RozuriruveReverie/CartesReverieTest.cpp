/*
 * Lays small widgets out and renders them to images, so that a framed sky, a capsule and a card
 * are judged by their geometry and their pixels rather than by their settings. The two tests that
 * check a content's position show the widget and let pending events run before they read it.
 * Sample points are chosen just inside or just outside the rounded shapes. Dark is forced on the
 * widget itself, after the light readings are taken.
 */
#include "RozuriruveReverie/CarteReverie.hpp"
#include "RozuriruveReverie/EncadreReverie.hpp"
#include "RozuriruveReverie/PastilleCiel.hpp"
#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveUI/Fond.hpp"
#include "RozuriruveUI/support/Kit.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <gtest/gtest.h>

using namespace RozuriruveReverie;

namespace {

const Ciel cielDesCartes({0xD6E4F7, 0xE5E0F7, 0xF7E3D9}, 0x7FA6E8, 0xF0A07E, 0xBCD1F2, 0x34466A);

/// A fixed-size block standing in for content.
QWidget* bloc(int largeur, int hauteur)
{
    auto* w = new QWidget;
    w->setFixedSize(largeur, hauteur);
    return w;
}

using CartesReverieTest = Essai::TestKit;

TEST_F(CartesReverieTest, UnCadrePlusHautQueSonContenuLeCentreAuBordDeDebut)
{
    QWidget* contenu = bloc(120, 40);
    EncadreReverie cadre(cielDesCartes, contenu, 170, 28);
    EXPECT_EQ(cadre.minimumSizeHint().height() >= 0, true);
    cadre.resize(500, cadre.minimumHeight());
    cadre.show();
    Essai::traiterEvenements();
    EXPECT_EQ(cadre.height(), 170);
    // The 130 points left over from 170 - 40 are split evenly, hence y = 65, while x stays at 0
    // however wide the frame is.
    EXPECT_EQ(contenu->geometry(), QRect(0, 65, 120, 40));
    // A taller content makes the frame taller than its minimum.
    EncadreReverie haut(cielDesCartes, bloc(120, 240), 170);
    EXPECT_EQ(haut.sizeHint().height(), 240);
    EXPECT_EQ(haut.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);

    // The sky fills the rounded frame and nothing outside its corners.
    const QImage image = Essai::rendu(cadre);
    EXPECT_EQ(qAlpha(image.pixel(1, 1)), 0);
    // The image is 500 × 170, so this is one pixel in from the last corner, the mirror of (1, 1).
    EXPECT_EQ(qAlpha(image.pixel(498, 168)), 0);
    EXPECT_EQ(qAlpha(image.pixel(250, 2)), 255);
    EXPECT_EQ(qAlpha(image.pixel(250, 85)), 255);
}

TEST_F(CartesReverieTest, LaPastilleEstUneCapsuleBlancheSelonLApparence)
{
    QWidget* contenu = bloc(40, 12);
    PastilleCiel pastille(contenu);
    // The padding is 11 on each side and 5 above and below, which gives 62 × 22.
    EXPECT_EQ(pastille.sizeHint(), QSize(40 + 22, 12 + 10));
    pastille.resize(pastille.sizeHint());
    pastille.show();
    Essai::traiterEvenements();
    EXPECT_EQ(contenu->geometry(), QRect(11, 5, 40, 12));
    // Inside the capsule, beside the content, on the left padding.
    const QPoint echantillon(6, 11);
    EXPECT_NEAR(qAlpha(Essai::rendu(pastille).pixel(echantillon)) / 255.0, 0.8, 0.01);
    Plateforme::Apparence::forcerSombre(pastille);
    EXPECT_NEAR(qAlpha(Essai::rendu(pastille).pixel(echantillon)) / 255.0, 0.1, 0.01);
    // Premultiplied white has its red equal to its alpha, so dark lowers the opacity from 0.8 to
    // 0.1 and leaves the capsule white.
    EXPECT_EQ(qRed(Essai::rendu(pastille).pixel(echantillon)), qAlpha(Essai::rendu(pastille).pixel(echantillon)));
}

TEST_F(CartesReverieTest, UneCarteEstDuPapierBordeDEncreA6Pourcent)
{
    QWidget carte;
    carteReverie(carte, 18);
    // Applied twice on purpose: the second call must not stack another background on the first.
    carteReverie(carte, 18);
    EXPECT_EQ(carte.findChildren<RozuriruveUI::Fond*>().size(), 1);
    carte.resize(200, 100);
    const QImage image = Essai::rendu(carte);
    EXPECT_EQ(image.pixelColor(100, 50), Reverie::papier().pour(false));
    // The top edge: 6 % of ink over the paper.
    const QColor bord = image.pixelColor(100, 0);
    const QColor encre = Reverie::encre().pour(false), papier = Reverie::papier().pour(false);
    // With white paper and ink 0x18 the red is 255 + (24 - 255) × 0.06, about 241; the tolerance
    // covers rounding.
    EXPECT_NEAR(bord.red(), papier.red() + (encre.red() - papier.red()) * 0.06, 1.5);
    // Round corners: nothing in the very corner.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    Plateforme::Apparence::forcerSombre(carte);
    EXPECT_EQ(Essai::rendu(carte).pixelColor(100, 50), Reverie::papier().pour(true));
}

} // namespace
