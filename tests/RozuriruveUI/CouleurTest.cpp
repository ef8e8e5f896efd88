/*
 * Checks that colours are resolved when they are used: painted pixels and resolved values follow
 * the light or dark appearance, whether it is forced for the whole application or for one panel.
 * Palette tokens, on the other hand, are read when a Color is built. The appearance and the
 * palettes are shared by the whole process, so the fixture puts them back after each test.
 */
#include "Plateforme/Apparence.hpp"
#include "RozuriruveUI/Color.hpp"
#include "RozuriruveUI/DevFlags.hpp"
#include "RozuriruveUI/Fond.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "commun/qt/ApplicationEssai.hpp"
#include "tokens/Tokens.hpp"

#include <QWidget>
#include <gtest/gtest.h>

using namespace RozuriruveUI;

namespace {

class CouleurTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        Plateforme::Apparence::partagee().forcerSombre(std::nullopt);
        Tokens::brand() = Tokens::BrandPalette::lavande();
        Tokens::neutres().reset();
    }
};

QRgb pixel(QWidget& widget, int x = 2, int y = 2)
{
    // Renders the widget anew at each call, so two calls around a change of appearance compare two
    // separate paintings.
    return Essai::rendu(widget).pixel(x, y);
}

TEST_F(CouleurTest, UneCouleurSuitLApparenceEnDirectSansEtreRecreee)
{
    Tokens::installerBrume();
    QWidget fenetre;
    fenetre.resize(40, 30);
    // Called once, before the first rendering: the later pixels change with the appearance alone.
    Theme::themeRoot(fenetre);
    EXPECT_EQ(pixel(fenetre), QColor(0xFAFBFA).rgb());
    Plateforme::Apparence::partagee().forcerSombre(true);
    EXPECT_EQ(pixel(fenetre), QColor(0x0D111C).rgb());
    Plateforme::Apparence::partagee().forcerSombre(false);
    EXPECT_EQ(pixel(fenetre), QColor(0xFAFBFA).rgb());
}

TEST_F(CouleurTest, UnChangementDApparenceRepeintLesFenetresOuvertes)
{
    struct Compteur : QWidget
    {
        int peintures = 0;
        void paintEvent(QPaintEvent*) override { ++peintures; }
    } fenetre;
    fenetre.resize(40, 30);
    fenetre.show();
    Essai::traiterEvenements();
    // Read after the first paints have been handled, so that only a repaint caused by the forced
    // appearance can raise the count.
    const int avant = fenetre.peintures;
    Plateforme::Apparence::partagee().forcerSombre(true);
    Essai::traiterEvenements();
    EXPECT_GT(fenetre.peintures, avant);
}

TEST_F(CouleurTest, UnePorteeSombreSAppliqueAuxWidgetsQuElleContient)
{
    Tokens::installerBrume();
    QWidget fenetre;
    fenetre.resize(100, 40);
    auto* panneau = new QWidget(&fenetre);
    panneau->setGeometry(50, 0, 50, 40);
    auto* carte = new QWidget(panneau);
    carte->setGeometry(0, 0, 50, 40);
    Theme::themeRoot(fenetre);
    Fond::poser(
        *carte, [] { return Color::surface(); }, 0);
    // Forces dark on the panel alone. At x 10 the image shows the window's light background; at x
    // 70 it shows the card, which is dark because its parent is.
    Plateforme::Apparence::forcerSombre(*panneau);
    const QImage image = Essai::rendu(fenetre);
    EXPECT_EQ(image.pixel(10, 10), QColor(0xFAFBFA).rgb());
    EXPECT_EQ(image.pixel(70, 10), QColor(0x161B28).rgb());
    const Color surface = Color::surface();
    // One Color object gives two results: the widget passed in decides which side of the pair
    // applies.
    EXPECT_EQ(surface.resoudre(carte), QColor(0x161B28));
    EXPECT_EQ(surface.resoudre(&fenetre), QColor(0xFFFFFF));
}

TEST_F(CouleurTest, LesCouleursDuThemeLisentLeursJetonsAuMomentDeLAppel)
{
    const Color avant = Color::brandAccent();
    Tokens::brand() = Tokens::BrandPalette::sauge();
    EXPECT_EQ(Color::brandAccent().pour(false), QColor(0x8DBF98));
    EXPECT_EQ(avant.pour(false), QColor(0xAB9FF2)); // built before: keeps its pair
    EXPECT_EQ(Theme::accent(), Color::brandAccent());
    EXPECT_EQ(Color::midnight(), Color::deep());
    EXPECT_EQ(Color::recording(), Color::danger());
    EXPECT_EQ(Color::cloud().pour(true), QColor(0xFDFCFE));
    EXPECT_EQ(Color::onPastel().pour(false), QColor(0x1C1C1C));
    // An alpha of 153 is 0.6 × 255.
    EXPECT_EQ(Color::inkMuted().pour(true).rgba(), qRgba(0xFD, 0xFC, 0xFE, 153));
    // QColor keeps alpha in 16 bits, so 0.5 comes back very slightly off and needs a tolerance.
    EXPECT_NEAR(Color::danger().opacite(0.5).pour(false).alphaF(), 0.5, 1e-4);
}

TEST_F(CouleurTest, LeDrapeauDEssaiNeRegardeQueLaPresenceDeLaVariable)
{
    EXPECT_FALSE(DevFlags::isRunningTests());
    ::setenv("XCTestConfigurationFilePath", "", 1);
    // The answer changes within one process, so it cannot have been kept from the first call.
    EXPECT_TRUE(DevFlags::isRunningTests());
    ::unsetenv("XCTestConfigurationFilePath");
    EXPECT_TRUE(DevFlags::arguments().empty());
    EXPECT_EQ(DevFlags::value("--capture"), std::nullopt);
}

} // namespace
