/*
 * Checks the screen list seen by the application, both as read from Qt and as set by hand, and the
 * virtual notch that an environment variable adds. Frames are in points with y growing upwards, so
 * the top of a screen is its y plus its height. The notch tests follow one path: the text becomes
 * a size, the size is placed at the top centre, and the visible frame shrinks below it.
 */
#include "Plateforme/EcransFixes.hpp"
#include "Plateforme/EcransQt.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <cstdlib>
#include <gtest/gtest.h>

using Fondation::Rectangle;
using Fondation::Taille;
using Plateforme::Ecran;

namespace {

Ecran ecran(const char* nom, Rectangle cadre, Rectangle cadreVisible)
{
    // Fields not set here keep their defaults, so tests compare whole screens without filling in
    // the rest.
    Ecran e;
    e.nom = nom;
    e.cadre = cadre;
    e.cadreVisible = cadreVisible;
    return e;
}

/// Sets `ENCOCHE_VIRTUELLE` for the life of the object.
class EncocheVirtuelle
{
public:
    // The last argument makes setenv replace a value that is already there.
    explicit EncocheVirtuelle(const char* valeur) { ::setenv("ENCOCHE_VIRTUELLE", valeur, 1); }
    // The variable ends up absent, whatever it held before the object was made.
    ~EncocheVirtuelle() { ::unsetenv("ENCOCHE_VIRTUELLE"); }
};

TEST(EcransTest, LesEcransDeQtArriventPrincipalEnPremierEnPointsDeLApplication)
{
    Plateforme::EcransQt ecrans;
    const auto liste = ecrans.liste();
    ASSERT_EQ(liste.size(), 2u);
    EXPECT_EQ(liste[0].nom, "Principal");
    EXPECT_EQ(liste[0].cadre, (Rectangle{0, 0, 1512, 982}));
    EXPECT_EQ(liste[0].cadreVisible, liste[0].cadre);
    EXPECT_EQ(liste[0].frequence, 60);
    EXPECT_EQ(liste[0].margeHaut, 0);
    EXPECT_FALSE(liste[0].encoche().has_value());
    EXPECT_EQ(liste[1].nom, "Secondaire");
    EXPECT_EQ(liste[1].cadre, (Rectangle{1512, 0, 1920, 1080}));
    EXPECT_EQ(ecrans.principal()->nom, "Principal");
}

TEST(EcransTest, LEncocheVirtuelleSePoseAuMilieuDuHautDuPrincipalSeulement)
{
    // Declared before the screens so that the variable is set when they are built and outlives
    // them, since locals are destroyed in reverse order.
    const EncocheVirtuelle encoche("1");
    Plateforme::EcransQt ecrans;
    const auto liste = ecrans.liste();
    ASSERT_EQ(liste.size(), 2u);
    const Ecran& principal = liste[0];
    ASSERT_TRUE(principal.encoche().has_value());
    // Centred: (1512 - 185) / 2 = 663.5 rounds up to 664, and the bottom edge is 982 - 32 = 950.
    // The right area starts at 664 + 185 = 849 and keeps 663 points, one fewer than the left.
    EXPECT_EQ(*principal.encoche(), (Rectangle{664, 950, 185, 32}));
    EXPECT_EQ(principal.margeHaut, 32);
    EXPECT_EQ(principal.zoneHautGauche, (Rectangle{0, 950, 664, 32}));
    EXPECT_EQ(principal.zoneHautDroite, (Rectangle{849, 950, 663, 32}));
    // The notch's width is what the two top areas leave.
    EXPECT_EQ(principal.cadre.largeur - principal.zoneHautGauche->largeur - principal.zoneHautDroite->largeur, 185);
    EXPECT_EQ(principal.cadreVisible, (Rectangle{0, 0, 1512, 950}));
    EXPECT_FALSE(liste[1].encoche().has_value());
}

TEST(EcransTest, LaValeurDeLaVariableDonneLaTailleDeLEncoche)
{
    struct Cas
    {
        const char* valeur;
        std::optional<Taille> taille;
    };
    // The word 1 selects the built-in size of 185 by 32. Otherwise both sides must be whole
    // numbers above zero, joined by x, X or the multiplication sign; a missing side, a zero, a
    // minus or a fraction yields no notch at all rather than a corrected size.
    const Cas cas[] = {
        {"1", Taille{185, 32}}, {"200x40", Taille{200, 40}}, {"220×38", Taille{220, 38}}, {"200X40", Taille{200, 40}},
        {"", std::nullopt},     {"0", std::nullopt},         {"oui", std::nullopt},       {"200x", std::nullopt},
        {"x40", std::nullopt},  {"-5x40", std::nullopt},     {"200x0", std::nullopt},     {"20.5x30", std::nullopt},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.valeur);
        EXPECT_EQ(Plateforme::lireEncocheVirtuelle(c.valeur), c.taille);
    }
}

TEST(EcransTest, UneEncocheSurMesureEtUneEncocheTropGrande)
{
    // The screen starts away from the origin and already loses 20 points at the top, so an offset
    // left out of the sums would show.
    const Ecran e = ecran("e", {100, -50, 1000, 600}, {100, -50, 1000, 580});
    const Ecran avec = Plateforme::avecEncoche(e, {201, 40});
    // (1000 - 201) / 2 = 399.5 rounds up to 400, from the screen's own left edge.
    EXPECT_EQ(avec.encoche(), (Rectangle{500, 510, 201, 40}));
    // The top edge is at -50 + 600 = 550, so the notch's bottom is at 510 and the visible height
    // becomes 510 + 50 = 560, down from 580.
    EXPECT_EQ(avec.cadreVisible, (Rectangle{100, -50, 1000, 560}));
    // A notch as wide or as tall as the screen leaves no room beside or below it; the screen comes
    // back unchanged.
    EXPECT_EQ(Plateforme::avecEncoche(e, {1000, 40}), e);
    EXPECT_EQ(Plateforme::avecEncoche(e, {200, 600}), e);
}

TEST(EcransTest, LesEcransFixesPreviennentQuandOnLesChange)
{
    Plateforme::EcransFixes ecrans;
    // With no screens there is no primary, so callers must check the optional before using it.
    EXPECT_FALSE(ecrans.principal().has_value());
    int changements = 0;
    auto connexion = ecrans.changement.connecter([&] { ++changements; });
    ecrans.changer({ecran("a", {0, 0, 800, 600}, {0, 0, 800, 560})});
    EXPECT_EQ(changements, 1);
    EXPECT_EQ(ecrans.principal()->nom, "a");
}

} // namespace
