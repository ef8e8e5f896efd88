/*
 * Checks the breathing card that montrer puts up for an application, and the ways it goes away.
 * One button iconifies the application and makes the main mascot ripple; the other allows the
 * application for ten minutes, during which montrer shows nothing for it. Plain closing does
 * neither. The panel is kept and reused while the card inside is replaced, and an old card is
 * expected gone only after events or time have moved on. Time is advanced by hand, so limits are
 * tested to the second or finer.
 */
#include "RozuriruveUI/StyledButton.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "Zidedevovozez/Fenetres/CarteRespiration.hpp"
#include "Zidedevovozez/Fenetres/LigneFondue.hpp"
#include "Zidedevovozez/Fenetres/PanneauFlottant.hpp"
#include "Zidedevovozez/Fenetres/RespirationQt.hpp"
#include "Zidedevovozez/Fenetres/VueMascotte.hpp"
#include "Zidedevovozez/Fenetres/support/BureauEssai.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace Zidedevovozez;
using Fondation::Instant;
using Fondation::Rectangle;
using Signaux::FicheApp;

namespace {

/// Remembers the applications it was asked to iconify.
class FenetresFactices final : public Plateforme::FenetresApplications
{
public:
    std::vector<Plateforme::ResolveurIdentite::Identite> applicationsOuvertes() override { return {}; }
    // Reports one window iconified, whatever the identifier, and keeps the calls in order for the
    // tests to compare.
    std::size_t iconifier(const std::string& identifiant) override
    {
        iconifiees.push_back(identifiant);
        return 1;
    }
    std::vector<std::string> iconifiees;
};

const FicheApp jeux{"org.gnome.Games", "Jeux"};
const FicheApp video{"org.exemple.Video", "Vidéo"};

struct RespirationTest : testing::Test
{
    Essai::BureauEssai b;
    std::shared_ptr<FenetresFactices> fenetres = std::make_shared<FenetresFactices>();
    // Declared after the bench and the fake windows because it is built from them; members are
    // initialised in order of declaration.
    RespirationQt respiration{b.bureau(), b.mascotte, fenetres};

    // Both conditions are needed: the pointer may be null, and a closed panel still exists but is
    // hidden.
    bool carteMontree() const { return respiration.panneau() != nullptr && respiration.panneau()->isVisible(); }
};

} // namespace

TEST(CarteRespiration, ConsigneSelonLeTemps)
{
    const Instant debut{1000};
    struct Cas
    {
        double t;
        const char* ligne;
    };
    // Four seconds in, four seconds out: 12.5 is 4.5 into the second cycle, so breathing out.
    // Dates before the start count as the start: wrapped into the cycle, -1 would give 7 and the
    // wrong line.
    const Cas cas[] = {
        {-1, "Inspire avec elle…"},    {0, "Inspire avec elle…"}, {3.9, "Inspire avec elle…"},
        {4.0, "…et expire."},          {7.9, "…et expire."},      {8.0, "Inspire avec elle…"},
        {11.99, "Inspire avec elle…"}, {12.5, "…et expire."},     {-5, "Inspire avec elle…"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(CarteRespiration::consigne(debut, debut + c.t), c.ligne) << c.t;
}

TEST(CarteRespiration, CadreSousLaBarre)
{
    // Centred in the free area, 60 points under its top: x = (1512 - 416) / 2 = 548, y = 958 - 60
    // - 500 = 398.
    EXPECT_EQ(RespirationQt::cadre({416, 500}, Rectangle{0, 0, 1512, 958}, {}), (Rectangle{548, 398, 416, 500}));
    // The screen's own origin counts: x = 1512 + (1920 - 416) / 2 = 2264, and the top is -98 +
    // 1056 = 958, hence the same y.
    EXPECT_EQ(RespirationQt::cadre({416, 500}, Rectangle{1512, -98, 1920, 1056}, {}), (Rectangle{2264, 398, 416, 500}));
    // With no screen, the origin of the last argument is kept and only the size is new.
    EXPECT_EQ(RespirationQt::cadre({416, 500}, std::nullopt, {10, 20, 30, 40}), (Rectangle{10, 20, 416, 500}));
}

TEST_F(RespirationTest, LaCarteSeMontreEnHautSansPrendreLeClavier)
{
    respiration.montrer(jeux, "Écrire le chapitre 3");
    ASSERT_TRUE(carteMontree());
    EXPECT_EQ(respiration.app(), jeux);
    PanneauFlottant& panneau = *respiration.panneau();
    EXPECT_FALSE(panneau.prendClavier());
    EXPECT_EQ(panneau.niveau(), PanneauFlottant::niveauFlottant);
    EXPECT_FALSE(panneau.isActiveWindow());
    const Rectangle cadre = panneau.cadre();
    EXPECT_EQ(cadre.largeur, 416);
    EXPECT_EQ(cadre.midX(), 756);
    EXPECT_EQ(cadre.maxY(), 958 - 60);
    EXPECT_GT(cadre.hauteur, 300);

    CarteRespiration& carte = *respiration.carte();
    EXPECT_EQ(carte.vueMascotte().size(), QSize(130, 104));
    // The card's mascot starts breathing at the very moment the card is shown, in step with the
    // instructions.
    EXPECT_EQ(carte.mascotte().respiration, b.temps.maintenant());
    EXPECT_EQ(carte.titre().texte(), "Tu es sûr ?");
    EXPECT_EQ(carte.ligneConsigne().texte(), "Inspire avec elle…");
    ASSERT_NE(carte.ligneIntention(), nullptr);
    EXPECT_EQ(carte.ligneIntention()->texte(), "Tu voulais : Écrire le chapitre 3");
    EXPECT_EQ(carte.boutonRevenir().label().title, "Je reviens à ma tâche");
    EXPECT_EQ(carte.boutonContinuer().label().title, "Ouvrir Jeux quand même");
    EXPECT_TRUE(b.apparence.estSombre(&carte));
    // The card animates a mascot of its own, so its breathing does not disturb the main one.
    EXPECT_NE(&carte.mascotte(), &b.mascotte);
}

TEST_F(RespirationTest, LaConsigneNeChangeQuAuxTopsDeLaDemiSeconde)
{
    respiration.montrer(jeux, "");
    LigneFondue& ligne = respiration.carte()->ligneConsigne();
    b.avancer(3.99);
    EXPECT_EQ(ligne.texte(), "Inspire avec elle…");
    // Lands on 4.0 s exactly, the first moment of breathing out; the text changes at once, and
    // only its appearance is gradual.
    b.avancer(0.01);
    EXPECT_EQ(ligne.texte(), "…et expire.");
    EXPECT_LT(ligne.progression(), 1); // fading in
    b.avancer(0.5);
    EXPECT_EQ(ligne.progression(), 1);
    // Totals 7.99 s, still in the first cycle; the next 0.01 s reaches 8.0, where breathing in
    // starts again.
    b.avancer(3.49);
    EXPECT_EQ(ligne.texte(), "…et expire.");
    b.avancer(0.01);
    EXPECT_EQ(ligne.texte(), "Inspire avec elle…");
}

TEST_F(RespirationTest, LIntentionVideOuLongue)
{
    respiration.montrer(jeux, "");
    // An empty intention gives no line at all, rather than an empty one that would take up height.
    EXPECT_EQ(respiration.carte()->ligneIntention(), nullptr);
    const int sansIntention = respiration.carte()->tailleIdeale().height();

    // The run of 300 letters has no space to break at and cannot fit on one line of a 416-point
    // card, so the text has to be cut before its last words.
    respiration.montrer(jeux, std::string(60, 'a') + " " + std::string(300, 'b') + " fin du texte bien plus loin");
    RozuriruveUI::Texte* intention = respiration.carte()->ligneIntention();
    ASSERT_NE(intention, nullptr);
    const auto miseEnPage = intention->miseEnPage(intention->width());
    EXPECT_EQ(miseEnPage.nombreDeLignes(), 2);
    EXPECT_TRUE(miseEnPage.texteAffiche().endsWith(QStringLiteral("…")));
    // Two lines more than the card without an intention, and the panel follows.
    const int avecIntention = respiration.carte()->tailleIdeale().height();
    // Only a lower bound, since the exact height of a line depends on the font.
    EXPECT_GT(avecIntention, sansIntention + 20);
    EXPECT_EQ(respiration.panneau()->cadre().hauteur, avecIntention);
}

TEST_F(RespirationTest, JeReviensAMaTacheCacheLApplicationEtFaitOndulerLaMascotte)
{
    respiration.montrer(jeux, "Écrire");
    b.avancer(0.1);
    QTest::mouseClick(&respiration.carte()->boutonRevenir(), Qt::LeftButton);
    EXPECT_EQ(fenetres->iconifiees, std::vector<std::string>{"org.gnome.Games"});
    EXPECT_FALSE(carteMontree());
    EXPECT_EQ(respiration.app(), std::nullopt);
    // The main mascot ripples: its points get the three-lobed kick.
    double vitesse = 0;
    // The kick differs from point to point, so the fastest point is the one compared with the
    // expected peak.
    for (const V2& v : b.mascotte.membrane.v)
        vitesse = std::max(vitesse, v.longueur());
    EXPECT_NEAR(vitesse, 140, 1);
    EXPECT_TRUE(respiration.autorisees().empty());
    // The click comes from a button inside the card, so the card is looked for only once time has
    // moved on, not right after the click.
    b.avancer(0.1);
    EXPECT_EQ(respiration.carte(), nullptr);
    // Shown again for the same application: nothing was allowed.
    respiration.montrer(jeux, "Écrire");
    EXPECT_TRUE(carteMontree());
}

TEST_F(RespirationTest, OuvrirQuandMemeAutoriseLApplicationDixMinutes)
{
    respiration.montrer(jeux, "");
    QTest::mouseClick(&respiration.carte()->boutonContinuer(), Qt::LeftButton);
    EXPECT_FALSE(carteMontree());
    EXPECT_TRUE(fenetres->iconifiees.empty());
    // What is stored is the date when the permission ends, 600 s from now, under the application's
    // identifier.
    EXPECT_EQ(respiration.autorisees().at("org.gnome.Games"), b.temps.maintenant() + 600);

    b.temps.avancer(599);
    respiration.montrer(jeux, "");
    EXPECT_FALSE(carteMontree());
    EXPECT_EQ(respiration.app(), std::nullopt);
    // Another application gets its card meanwhile.
    respiration.montrer(video, "");
    EXPECT_TRUE(carteMontree());
    EXPECT_EQ(respiration.app(), video);
    respiration.fermer();
    // Exactly 600 s after the click: the limit itself is no longer covered, so the card comes
    // back.
    b.temps.avancer(1);
    respiration.montrer(jeux, "");
    EXPECT_TRUE(carteMontree());
}

TEST_F(RespirationTest, UneNouvelleCarteRemplaceLaPrecedenteDansLeMemePanneau)
{
    respiration.montrer(jeux, "");
    PanneauFlottant* panneau = respiration.panneau();
    // A QPointer becomes null when its object is destroyed, which lets the test follow the first
    // card after it has been replaced.
    QPointer<CarteRespiration> premiere = respiration.carte();
    respiration.montrer(video, "Un tout autre texte d'intention");
    EXPECT_EQ(respiration.panneau(), panneau);
    EXPECT_EQ(respiration.app(), video);
    EXPECT_NE(respiration.carte(), premiere.data());
    EXPECT_EQ(respiration.carte()->boutonContinuer().label().title, "Ouvrir Vidéo quand même");
    // The replaced card need not be destroyed within montrer; its deletion is expected once
    // pending events have run.
    Essai::traiterEvenements();
    EXPECT_TRUE(premiere.isNull());
}

TEST_F(RespirationTest, FermerSansAutoriser)
{
    respiration.montrer(jeux, "");
    respiration.fermer();
    EXPECT_FALSE(carteMontree());
    EXPECT_EQ(respiration.app(), std::nullopt);
    EXPECT_TRUE(respiration.autorisees().empty());
    // Closing twice must be accepted, with nothing on screen.
    respiration.fermer();
    // Without a screen the card keeps its frame, and still shows.
    const Rectangle avant = respiration.panneau()->cadre();
    b.ecrans.changer({});
    respiration.montrer(jeux, "");
    EXPECT_TRUE(carteMontree());
    // Only the origin is compared, because the size follows the content of the new card.
    EXPECT_EQ(respiration.panneau()->cadre().origine(), avant.origine());
}

TEST_F(RespirationTest, ImagesDeLaCarteClaireEtSombre)
{
    // The same limits are used for both appearances: the card must stay dark even when the desktop
    // is light.
    for (bool sombre : {false, true}) {
        SCOPED_TRACE(sombre ? "sombre" : "clair");
        b.apparence.forcerSombre(sombre);
        respiration.montrer(jeux, "Finir la relecture du rapport trimestriel");
        // Half a second after the change at 4 s, so the new instruction has finished fading in and
        // the picture is stable.
        b.avancer(4.5);
        const QImage image = Essai::rendu(*respiration.panneau());
        Essai::enregistrer(image, sombre ? "carte-respiration-sombre" : "carte-respiration-claire");
        // Always dark: the night sky (its navy under a blue glow at the top left, much darker than the day's
        // pale blue), clear outside the rounded frame.
        const QColor fond = image.pixelColor(40, 40);
        EXPECT_LT(fond.lightness(), 110);
        EXPECT_LT(image.pixelColor(208, 380).lightness(), 60);
        // This point lies in the cut of the rounded corner; the next one is in the margin left of
        // the card.
        EXPECT_EQ(image.pixelColor(9, 9).alpha(), 0);
        EXPECT_EQ(image.pixelColor(2, 100).alpha(), 0);
        respiration.fermer();
    }
}
