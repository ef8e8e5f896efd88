/*
 * Follows a sky from its description to its picture: stops, equality, night glows, day gradient,
 * clouds, and the widget that keeps the finished image. The pixel tests paint on a transparent
 * canvas, so whatever is left unpainted reads as alpha 0. Most colour comparisons go through one
 * distance function with a small tolerance; pictures meant to be the same are compared exactly.
 * The last test counts pictures made instead of looking at them.
 */
#include "RozuriruveReverie/Ciel.hpp"

#include "RozuriruveReverie/FondCiel.hpp"
#include "RozuriruveReverie/ImageCiel.hpp"
#include "RozuriruveUI/support/Kit.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QPainter>
#include <gtest/gtest.h>

using namespace RozuriruveReverie;

namespace {

// In order: the day colours, the upper glow, the lower glow, then the flat colour in light and in
// dark.
const Ciel cielDesCartes({0xD6E4F7, 0xE5E0F7, 0xF7E3D9}, 0x7FA6E8, 0xF0A07E, 0xBCD1F2, 0x34466A);

// The canvas is cleared first because a new QImage holds uninitialised pixels, which would make
// exact comparisons between two pictures meaningless.
QImage peint(QSize taille, const Ciel& ciel, bool sombre, bool nuages)
{
    QImage image(taille, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    ImageCiel::peindre(p, QRectF(QPointF(0, 0), QSizeF(taille)), ciel, sombre, nuages);
    return image;
}

/// How far two colours are apart, channel by channel (0 to 255).
int ecart(QColor a, QColor b)
{
    // The largest difference counts, not the sum: a gap of 3 in red and 1 in blue is 3. A limit on
    // the result therefore bounds every channel, alpha included.
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue()),
                     std::abs(a.alpha() - b.alpha())});
}

TEST(CielTest, LesArretsDuDegradeDeJour)
{
    struct Cas
    {
        std::vector<std::uint32_t> clair;
        std::vector<double> positions;
    };
    // Three colours are the special case, with the middle one at 0.55 instead of half way. Four
    // are spread evenly, and a single one gets just the stop at 0.
    const Cas cas[] = {
        {{}, {}},
        {{0x112233}, {0}},
        {{0x112233, 0x445566}, {0, 1}},
        {{0x112233, 0x445566, 0x778899}, {0, 0.55, 1}},
        {{0x112233, 0x445566, 0x778899, 0xAABBCC}, {0, 1.0 / 3, 2.0 / 3, 1}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.clair.size());
        const auto arrets = Ciel(c.clair, 0, 0, 0, 0).arrets();
        ASSERT_EQ(arrets.size(), c.positions.size());
        for (std::size_t i = 0; i < arrets.size(); ++i) {
            EXPECT_NEAR(arrets[i].first, c.positions[i], 1e-12);
            EXPECT_EQ(arrets[i].second, QColor(QRgb(c.clair[i])));
        }
    }
}

TEST(CielTest, LEgaliteEtLeHachageIgnorentLAplat)
{
    const Ciel a({0xD6E4F7, 0xE5E0F7}, 0x7FA6E8, 0xF0A07E, 0xBCD1F2, 0x34466A);
    const Ciel b({0xD6E4F7, 0xE5E0F7}, 0x7FA6E8, 0xF0A07E, 0x000000, 0xFFFFFF);
    EXPECT_EQ(a, b);
    // Equal skies must hash alike, or a hashed container could miss a key it already holds; the
    // flat colour has to be left out of both.
    EXPECT_EQ(std::hash<Ciel>{}(a), std::hash<Ciel>{}(b));
    EXPECT_NE(a.aplat, b.aplat);
    // Each of these differs from the first sky in one compared part: a missing day colour, then
    // one unit in the upper glow, then one unit in the lower glow.
    EXPECT_NE(a, Ciel({0xD6E4F7}, 0x7FA6E8, 0xF0A07E, 0, 0));
    EXPECT_NE(a, Ciel({0xD6E4F7, 0xE5E0F7}, 0x7FA6E9, 0xF0A07E, 0, 0));
    EXPECT_NE(a, Ciel({0xD6E4F7, 0xE5E0F7}, 0x7FA6E8, 0xF0A07F, 0, 0));
    // The flat colour follows the appearance; bits above the low 24 are ignored.
    EXPECT_EQ(cielDesCartes.aplat.pour(false), QColor(0xBCD1F2));
    EXPECT_EQ(cielDesCartes.aplat.pour(true), QColor(0x34466A));
    EXPECT_EQ(Ciel({}, 0, 0, 0xFFBCD1F2, 0).aplat.pour(false), QColor(0xBCD1F2));
}

TEST(CielTest, LaNuitEtSesDeuxLueurs)
{
    const auto nuit = Ciel::nuit(QSizeF(300, 200));
    // The sizes follow the view: 186 is 0.62 × 300 and 165 is 0.55 × 300. The centres sit at 10 %
    // and 96 % of the width, on the top and bottom edges. Swapping width and height below keeps
    // 186, which fits the longer side.
    EXPECT_DOUBLE_EQ(nuit.rayonLueur, 186);
    EXPECT_DOUBLE_EQ(nuit.rayonLueurBas, 165);
    EXPECT_EQ(nuit.centreLueur, QPointF(30, 0));
    EXPECT_EQ(nuit.centreLueurBas, QPointF(288, 200));
    EXPECT_DOUBLE_EQ(Ciel::nuit(QSizeF(200, 300)).rayonLueur, 186);

    // At night the day colours play no part, and the glows tint their corners.
    const Ciel autre({0xFF0000, 0x00FF00, 0x0000FF}, cielDesCartes.lueur, cielDesCartes.lueurBas, 0, 0);
    const QImage a = peint({300, 200}, cielDesCartes, true, false);
    // The two skies share their glows and differ in all their day colours, so any trace of the day
    // gradient at night would break this exact match.
    EXPECT_EQ(a, peint({300, 200}, autre, true, false));
    // Two samples are taken beside the glow centres, a pixel or two inside the edge, since rows
    // stop at 199 and the lower centre is at y = 200.
    const QColor hautGauche = a.pixelColor(30, 1), basDroite = a.pixelColor(288, 198), milieu = a.pixelColor(150, 100);
    EXPECT_GT(hautGauche.blue(), milieu.blue() + 20);
    EXPECT_GT(basDroite.red(), milieu.red() + 20);
    // Far from both glows (radius 186 from (30, 0), 165 from (288, 200)), the navy gradient alone.
    const QColor fond = peint({300, 200}, Ciel({}, 0x000000, 0x000000, 0, 0), true, false).pixelColor(260, 2);
    EXPECT_LE(ecart(a.pixelColor(260, 2), fond), 1);
}

TEST(CielTest, LeJourVaDUnCoinALAutreEtSansCouleurNePeintRien)
{
    const QImage jour = peint({400, 200}, cielDesCartes, false, false);
    // A pixel is sampled at its centre, slightly past the gradient's end, so the corner may be off
    // by a level or two.
    EXPECT_LE(ecart(jour.pixelColor(0, 0), QColor(0xD6E4F7)), 2);
    EXPECT_LE(ecart(jour.pixelColor(399, 199), QColor(0xF7E3D9)), 2);
    // Stretched to the view: the middle stop sits at 55 % of the width and of the height.
    EXPECT_LE(ecart(jour.pixelColor(220, 110), QColor(0xE5E0F7)), 2);

    const QImage uni = peint({50, 40}, Ciel({0x336699}, 0, 0, 0, 0), false, false);
    for (QPoint p : {QPoint(0, 0), QPoint(49, 39), QPoint(25, 20)})
        EXPECT_EQ(uni.pixelColor(p), QColor(0x336699));
    // No colour: nothing, not black to white.
    const QImage vide = peint({50, 40}, Ciel({}, 0, 0, 0, 0), false, false);
    // A Qt gradient without stops runs from black to white, so an empty list needs its own case.
    EXPECT_EQ(Essai::alphaMaximal(vide, vide.rect()), 0);
}

TEST(CielTest, LesNuagesDUnFondDe400Sur300)
{
    const auto nuages = ImageCiel::nuages({400, 300}, false);
    // Written as centre minus half the size: (20, 35) with 160 × 150 starts at (-60, -40), so the
    // first cloud is cut by the top left corner. The second ends at y = 360, below the 300 of the
    // view.
    EXPECT_EQ(nuages[0].cadre, QRectF(20 - 80, 35 - 75, 160, 150));
    EXPECT_EQ(nuages[1].cadre, QRectF(268 - 68, 295 - 65, 136, 130));
    EXPECT_EQ(nuages[0].flou, 28);
    EXPECT_EQ(nuages[1].flou, 30);
    EXPECT_DOUBLE_EQ(nuages[0].opacite, 0.72);
    // The second cloud has 85 % of the first one's opacity, by day (0.612) and by night (0.0425).
    EXPECT_DOUBLE_EQ(nuages[1].opacite, 0.72 * 0.85);
    const auto nuit = ImageCiel::nuages({400, 300}, true);
    EXPECT_DOUBLE_EQ(nuit[0].opacite, 0.05);
    EXPECT_DOUBLE_EQ(nuit[1].opacite, 0.05 * 0.85);

    // With clouds the sky whitens under them; without, it is the sky alone.
    const QImage sans = peint({400, 300}, cielDesCartes, false, false);
    const QImage avec = peint({400, 300}, cielDesCartes, false, true);
    // The reference is painted by the sky alone, without going through the picture code, so the
    // exact match proves that nothing is added when clouds are off.
    const QImage ciel = [] {
        QImage i(400, 300, QImage::Format_ARGB32_Premultiplied);
        i.fill(Qt::transparent);
        QPainter p(&i);
        cielDesCartes.peindreJour(p, QRectF(0, 0, 400, 300));
        return i;
    }();
    EXPECT_EQ(sans, ciel);
    EXPECT_GT(avec.pixelColor(20, 35).lightness(), sans.pixelColor(20, 35).lightness() + 10);
    EXPECT_GT(avec.pixelColor(268, 295).lightness(), sans.pixelColor(268, 295).lightness() + 10);
    // Between them the sky shows through.
    EXPECT_LE(ecart(avec.pixelColor(300, 60), sans.pixelColor(300, 60)), 2);
}

using FondCielTest = Essai::TestKit;

TEST_F(FondCielTest, LImageEstGardeeTantQueRienNeChange)
{
    FondCiel fond(cielDesCartes);
    fond.resize(420, 300);
    auto peindre = [&] { (void)Essai::rendu(fond); };
    peindre();
    peindre();
    // Two paints, one picture: the second reuses the first because size, appearance and sky are
    // the same.
    EXPECT_EQ(fond.rendus(), 1);
    fond.resize(420, 320);
    peindre();
    EXPECT_EQ(fond.rendus(), 2);
    Plateforme::Apparence::forcerSombre(fond);
    peindre();
    EXPECT_EQ(fond.rendus(), 3);
    Plateforme::Apparence::forcerSombre(fond, false);
    // Only the flat colour differs from the first sky, and equality ignores it. Size, appearance
    // and compared colours are thus those of the second picture, yet a fourth is made: the earlier
    // one is not brought back.
    fond.setCiel(Ciel({0xD6E4F7, 0xE5E0F7, 0xF7E3D9}, 0x7FA6E8, 0xF0A07E, 0, 0));
    peindre();
    EXPECT_EQ(fond.rendus(), 4);
    peindre();
    EXPECT_EQ(fond.rendus(), 4);
    // An empty view makes no picture.
    ImageCiel image;
    EXPECT_TRUE(image.image({0, 0}, 1, cielDesCartes, false, true).isNull());
}

} // namespace
