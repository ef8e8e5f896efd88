#include "Zidedevovozez/Fenetres/Encoche.hpp"

#include "Zidedevovozez/Fenetres/support/BureauEssai.hpp"

#include <gtest/gtest.h>

using namespace Zidedevovozez;
using Emplacement = Preferences::Emplacement;
using Fondation::Rectangle;
using Plateforme::Ecran;

namespace {

/// A notched screen as a laptop's could be: a bar of `barre` points with two top areas around a notch from
/// x = 650 to 850.
Ecran ecranEncoche(double barre)
{
    Ecran e = Essai::ecranPrincipal();
    e.margeHaut = barre;
    e.zoneHautGauche = Rectangle{0, 982 - barre, 650, barre};
    e.zoneHautDroite = Rectangle{850, 982 - barre, 662, barre};
    return e;
}

} // namespace

TEST(Encoche, GeometrieSelonLePremierEcran)
{
    Ecran sansZoneDroite = ecranEncoche(37);
    sansZoneDroite.zoneHautDroite.reset();
    Ecran sansMarge = ecranEncoche(37);
    sansMarge.margeHaut = 0;

    struct Cas
    {
        const char* nom;
        std::vector<Ecran> ecrans;
        double largeur;
        std::optional<Rectangle> aile;
        std::optional<Rectangle> encoche;
    };
    const Cas cas[] = {
        {"aucun écran", {}, 0, std::nullopt, std::nullopt},
        {"écran sans encoche", {Essai::ecranPrincipal()}, 0, std::nullopt, std::nullopt},
        {"encoche virtuelle", {Essai::ecranAEncoche()}, 185, Rectangle{833, 950, 69, 32}, Rectangle{664, 950, 185, 32}},
        // A bar 37 high: the wing is as high, its left edge 16 left of the right area, its top the screen's top.
        {"barre de 37", {ecranEncoche(37)}, 200, Rectangle{834, 945, 69, 37}, Rectangle{650, 945, 200, 37}},
        {"sans zone droite", {sansZoneDroite}, 0, std::nullopt, std::nullopt},
        {"sans marge en haut", {sansMarge}, 0, std::nullopt, std::nullopt},
        // Only the first screen counts: a notched second screen gives nothing.
        {"encoche sur le second écran",
         {Essai::ecranPrincipal(), Essai::ecranAEncoche()},
         0,
         std::nullopt,
         std::nullopt},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(Encoche::largeur(c.ecrans), c.largeur);
        EXPECT_EQ(Encoche::cadreAile(c.ecrans), c.aile);
        EXPECT_EQ(Encoche::rectangle(c.ecrans), c.encoche);
    }
    // A notch without its left area has no width, while the wing only needs the right one.
    Ecran sansZoneGauche = ecranEncoche(32);
    sansZoneGauche.zoneHautGauche.reset();
    EXPECT_EQ(Encoche::largeur({sansZoneGauche}), 0);
    EXPECT_EQ(Encoche::cadreAile({sansZoneGauche}), (Rectangle{834, 950, 69, 32}));
}

TEST(Encoche, LeModeEncocheEstLaSeuleRegle)
{
    struct Cas
    {
        Emplacement emplacement;
        bool avecEncoche;
        bool mode;
    };
    const Cas cas[] = {
        {Emplacement::automatique, false, false}, {Emplacement::encoche, false, false},
        {Emplacement::fenetre, false, false},     {Emplacement::automatique, true, true},
        {Emplacement::encoche, true, true},       {Emplacement::fenetre, true, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << texte(c.emplacement) << (c.avecEncoche ? " avec" : " sans") << " encoche");
        const std::vector<Ecran> ecrans{c.avecEncoche ? Essai::ecranAEncoche() : Essai::ecranPrincipal()};
        EXPECT_EQ(Encoche::mode(c.emplacement, ecrans), c.mode);
    }
    EXPECT_FALSE(Encoche::mode(Emplacement::encoche, {}));
}

TEST(Encoche, LaCibleDesGouttesEstLaPartieDeLAileHorsDeLEncoche)
{
    EXPECT_EQ(Encoche::cible({833, 950, 69, 32}), (Rectangle{849, 950, 46, 32}));
    EXPECT_EQ(Encoche::cible({834, 945, 69, 37}), (Rectangle{850, 945, 46, 37}));
}
