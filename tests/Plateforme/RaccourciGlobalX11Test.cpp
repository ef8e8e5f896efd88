#include "Plateforme/RaccourciGlobalX11.hpp"

#include "Fondation/PlanificateurManuel.hpp"
#include "Plateforme/support/BureauX11DeTest.hpp"
#include "Plateforme/support/ClavierDeTest.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"

#include <gtest/gtest.h>
#include <thread>

using Plateforme::RaccourciGlobal;
using Plateforme::RaccourciGlobalX11;
using Etat = RaccourciGlobal::Inscription::Etat;
using Voie = RaccourciGlobal::Inscription::Voie;

namespace {

constexpr xcb_keysym_t keysymP = 0x0070;
constexpr xcb_keysym_t keysymControle = 0xffe3;
constexpr xcb_keysym_t keysymAlt = 0xffe9;
constexpr xcb_keysym_t keysymMaj = 0xffe1;
constexpr xcb_keysym_t keysymVerrNum = 0xff7f;
constexpr xcb_keysym_t keysymVerrMaj = 0xffe5;

/// A private X server with a real window manager, a keyboard played through XTest, and the hot key on a
/// connection of its own, whose action counts its runs.
class RaccourciGlobalX11Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Essai::assurerApplicationQt();
        std::string erreur;
        bureau_ = Essai::BureauX11DeTest::demarrer(erreur);
        if (!bureau_) GTEST_SKIP() << erreur;
        clavier_ = std::make_unique<Essai::ClavierDeTest>(bureau_->affichage());
        if (!clavier_->estPret()) GTEST_SKIP() << "le serveur X de l'essai n'a pas l'extension XTest";
        p_ = clavier_->touche(keysymP);
        controle_ = clavier_->touche(keysymControle);
        alt_ = clavier_->touche(keysymAlt);
        ASSERT_TRUE(p_ && controle_ && alt_) << "clavier de l'essai sans P, Ctrl ou Alt";
        raccourci_ = std::make_unique<RaccourciGlobalX11>(Plateforme::ConnexionX11::ouvrir(bureau_->affichage()),
                                                          planificateur_);
        raccourci_->definirAction([this] {
            ++actions_;
            fils_ = std::this_thread::get_id();
        });
    }

    /// Types Ctrl+Alt+P once more and waits for its action: every key event sent before it has been handled.
    void attendreUnAppuiTemoin()
    {
        const int avant = actions_;
        clavier_->taper({controle_, alt_, p_});
        ASSERT_TRUE(Essai::attendreQue([&] { return actions_ > avant; })) << "l'appui témoin n'a rien déclenché";
    }

    Fondation::PlanificateurManuel planificateur_;
    std::unique_ptr<Essai::BureauX11DeTest> bureau_;
    std::unique_ptr<Essai::ClavierDeTest> clavier_;
    std::unique_ptr<RaccourciGlobalX11> raccourci_;
    xcb_keycode_t p_ = 0, controle_ = 0, alt_ = 0;
    int actions_ = 0;
    std::thread::id fils_;
};

TEST_F(RaccourciGlobalX11Test, CtrlAltPLanceLActionUneFoisSurLeFilPrincipalQuelsQueSoientLesVerrous)
{
    ASSERT_EQ(raccourci_->inscrire(), (RaccourciGlobal::Inscription{Etat::inscrite, {}, Voie::x11, "Ctrl+Alt+P"}));
    const auto verrNum = clavier_->touche(keysymVerrNum);
    const auto verrMaj = clavier_->touche(keysymVerrMaj);
    ASSERT_TRUE(verrNum && verrMaj);

    struct Cas
    {
        const char* nom;
        std::vector<xcb_keycode_t> verrousABasculer;
    };
    // Each lock key is pressed once to switch it on, once more to switch it off again.
    for (const auto& cas : {Cas{"aucun verrou", {}}, Cas{"Verr. Num", {verrNum}}, Cas{"Verr. Maj", {verrMaj}},
                            Cas{"Verr. Num et Verr. Maj", {verrNum, verrMaj}}}) {
        SCOPED_TRACE(cas.nom);
        for (const auto verrou : cas.verrousABasculer)
            clavier_->taper({verrou});
        const int avant = actions_;
        clavier_->taper({controle_, alt_, p_});
        EXPECT_TRUE(Essai::attendreQue([&] { return actions_ > avant; }));
        for (const auto verrou : cas.verrousABasculer)
            clavier_->taper({verrou});
        attendreUnAppuiTemoin();
        EXPECT_EQ(actions_, avant + 2) << "une action par appui";
    }
    EXPECT_EQ(fils_, std::this_thread::get_id());
}

TEST_F(RaccourciGlobalX11Test, LesAutresCombinaisonsNeLancentRien)
{
    ASSERT_TRUE(raccourci_->inscrire().estInscrite());
    const auto maj = clavier_->touche(keysymMaj);
    ASSERT_TRUE(maj);
    for (const auto& touches : std::vector<std::vector<xcb_keycode_t>>{
             {p_}, {controle_, p_}, {alt_, p_}, {controle_, alt_, maj, p_}, {controle_, alt_}})
        clavier_->taper(touches);
    attendreUnAppuiTemoin();
    EXPECT_EQ(actions_, 1) << "seul l'appui témoin compte";
}

TEST_F(RaccourciGlobalX11Test, UneToucheTenueNeLanceLActionQuUneFois)
{
    // With detectable auto-repeat the server repeats the press alone; without, as release-press pairs.
    for (const bool detectable : {true, false}) {
        SCOPED_TRACE(detectable ? "répétition détectable" : "paires relâcher-appuyer");
        raccourci_ = std::make_unique<RaccourciGlobalX11>(Plateforme::ConnexionX11::ouvrir(bureau_->affichage()),
                                                          planificateur_, detectable);
        raccourci_->definirAction([this] { ++actions_; });
        ASSERT_TRUE(raccourci_->inscrire().estInscrite());
        const int avant = actions_;
        clavier_->appuyer(controle_);
        clavier_->appuyer(alt_);
        clavier_->appuyer(p_);
        // Held past the server's repeat delay (660 ms), for several repeats at its 40 ms interval.
        Essai::tourner(1.0);
        clavier_->relacher(p_);
        clavier_->relacher(alt_);
        clavier_->relacher(controle_);
        // A person never presses again within the millisecond of a release: that is what a repeat looks like
        // without detectable auto-repeat.
        Essai::tourner(0.05);
        attendreUnAppuiTemoin();
        EXPECT_EQ(actions_, avant + 2) << "la touche tenue, puis l'appui témoin";
    }
}

TEST_F(RaccourciGlobalX11Test, SansActionRienNeSePasseEtLaDerniereActionDonneeRemplaceLaPrecedente)
{
    raccourci_->definirAction({});
    ASSERT_TRUE(raccourci_->inscrire().estInscrite());
    clavier_->taper({controle_, alt_, p_});
    // Long enough for the press to be read and its turn to run, with nothing to run.
    Essai::tourner(0.3);
    int remplacante = 0;
    raccourci_->definirAction([&] { ++remplacante; });
    clavier_->taper({controle_, alt_, p_});
    ASSERT_TRUE(Essai::attendreQue([&] { return remplacante == 1; }));
    EXPECT_EQ(actions_, 0);

    // A second registration changes nothing: still one action per press.
    EXPECT_TRUE(raccourci_->inscrire().estInscrite());
    clavier_->taper({controle_, alt_, p_});
    ASSERT_TRUE(Essai::attendreQue([&] { return remplacante == 2; }));
    raccourci_->definirAction([this] { ++actions_; });
    attendreUnAppuiTemoin();
    EXPECT_EQ(remplacante, 2);
}

TEST_F(RaccourciGlobalX11Test, UneCombinaisonDejaPriseParUneAutreApplicationEstSignaleeEtRendueEntiere)
{
    ASSERT_TRUE(clavier_->prendre(p_, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));
    const auto inscription = raccourci_->inscrire();
    EXPECT_EQ(inscription.etat, Etat::priseAilleurs);
    EXPECT_EQ(inscription.message(), "Raccourci Ctrl+Alt+P indisponible : une autre application l'utilise déjà.");
    // The variants obtained before the refusal were given back: the other application can take them.
    EXPECT_TRUE(clavier_->prendre(p_, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_LOCK));
    EXPECT_TRUE(clavier_->prendre(p_, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_2));
}

TEST_F(RaccourciGlobalX11Test, TenueAilleursElleEstRedemandeeApresLAttenteEtPriseUneFoisRendue)
{
    auto autre = std::make_unique<Essai::ClavierDeTest>(bureau_->affichage());
    ASSERT_TRUE(autre->prendre(p_, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));
    std::vector<RaccourciGlobal::Inscription> changements;
    auto ecoute = raccourci_->inscriptionChangee.connecter([&](const auto& i) { changements.push_back(i); });
    ASSERT_EQ(raccourci_->inscrire().etat, Etat::priseAilleurs);
    planificateur_.avancer(5);
    EXPECT_TRUE(changements.empty()) << "still held elsewhere: nothing to tell";

    // The other application quits, its grab with it: the server tells no one, the next try takes it.
    autre.reset();
    Essai::tourner(0.2);
    planificateur_.avancer(9.9);
    EXPECT_TRUE(changements.empty()) << "the second wait is 10 s";
    planificateur_.avancer(0.1);
    ASSERT_EQ(changements.size(), 1u);
    EXPECT_TRUE(changements.back().estInscrite());
    attendreUnAppuiTemoin();
    EXPECT_EQ(actions_, 1);
}

TEST_F(RaccourciGlobalX11Test, UnNouveauPlanDeClavierEstReprisSurLaToucheQuiTapeP)
{
    ASSERT_TRUE(raccourci_->inscrire().estInscrite());
    int changements = 0;
    auto ecoute = raccourci_->inscriptionChangee.connecter([&](const auto&) { ++changements; });
    const auto nouvelle = clavier_->toucheLibre();
    ASSERT_NE(nouvelle, 0);
    // P moves to another key, as with a layout where it sits elsewhere.
    clavier_->changerSymboles(nouvelle, {keysymP, 0x0050});
    clavier_->changerSymboles(p_, {});
    // The old key is given back once the keys are taken again.
    ASSERT_TRUE(Essai::attendreQue([&] { return clavier_->prendre(p_, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1); }));
    clavier_->taper({controle_, alt_, nouvelle});
    ASSERT_TRUE(Essai::attendreQue([&] { return actions_ == 1; })) << "la touche qui tape P désormais";
    EXPECT_EQ(changements, 0) << "toujours inscrit : rien à signaler";
}

TEST_F(RaccourciGlobalX11Test, UneRepriseQuiEchoueEstSignaleeEtLesPrisesSontRenduesALaDestruction)
{
    ASSERT_TRUE(raccourci_->inscrire().estInscrite());
    std::vector<RaccourciGlobal::Inscription> changements;
    auto ecoute = raccourci_->inscriptionChangee.connecter([&](const auto& i) { changements.push_back(i); });
    const auto nouvelle = clavier_->toucheLibre();
    ASSERT_NE(nouvelle, 0);
    // Another application holds the combination on the key that will type P.
    ASSERT_TRUE(clavier_->prendre(nouvelle, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));
    clavier_->changerSymboles(nouvelle, {keysymP});
    clavier_->changerSymboles(p_, {});
    ASSERT_TRUE(Essai::attendreQue([&] { return !changements.empty(); }));
    EXPECT_EQ(changements.back().etat, Etat::priseAilleurs);

    clavier_->changerSymboles(nouvelle, {});
    clavier_->changerSymboles(p_, {keysymP});
    ASSERT_TRUE(Essai::attendreQue([&] { return changements.size() == 2; }));
    EXPECT_TRUE(changements.back().estInscrite());

    raccourci_.reset();
    EXPECT_TRUE(clavier_->prendre(p_, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));
}

TEST(RaccourciGlobalX11SansServeur, NeTientRienEtLeDit)
{
    Fondation::PlanificateurManuel planificateur;
    RaccourciGlobalX11 raccourci(nullptr, planificateur);
    const auto inscription = raccourci.inscrire();
    EXPECT_EQ(inscription.etat, Etat::sansAffichage);
    EXPECT_EQ(inscription.message(), "Raccourci Ctrl+Alt+P indisponible : aucun serveur X n'est joignable.");
}

} // namespace
