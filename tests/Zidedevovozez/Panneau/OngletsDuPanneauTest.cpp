/*
 * Drives the whole panel through its tab bar and checks that the tab's view appears inside it and
 * acts on the fixture's shared objects. The tests put sessions and preferences in place first,
 * then build the panel over the same coordinator and preferences, so what a view shows or changes
 * can be compared with them directly. Tabs are reached by a click, by a button in the session face
 * or by a posted notification. The panel has to exist before a tab is chosen or a view looked up,
 * and views are looked up afresh after a change of tab.
 */
#include "Plateforme/Apparence.hpp"
#include "RozuriruveUI/StyledButton.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "Zidedevovozez/Panneau/BarreOngletsRizaz.hpp"
#include "Zidedevovozez/Panneau/CarteSeance.hpp"
#include "Zidedevovozez/Panneau/CentreDeNotifications.hpp"
#include "Zidedevovozez/Panneau/HauteurBornee.hpp"
#include "Zidedevovozez/Panneau/InterrupteurDoux.hpp"
#include "Zidedevovozez/Panneau/JourneeVue.hpp"
#include "Zidedevovozez/Panneau/LigneSon.hpp"
#include "Zidedevovozez/Panneau/MenuBarre.hpp"
#include "Zidedevovozez/Panneau/NouvelleSeanceVue.hpp"
#include "Zidedevovozez/Panneau/PasAPas.hpp"
#include "Zidedevovozez/Panneau/ReglagesVue.hpp"
#include "Zidedevovozez/Panneau/SectionNotifications.hpp"
#include "Zidedevovozez/Panneau/SonsVue.hpp"
#include "Zidedevovozez/Panneau/TitreEncadre.hpp"
#include "Zidedevovozez/Panneau/support/BancPanneau.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gmock/gmock.h>
#include <memory>
#include <string>

using namespace Zidedevovozez;
using ::testing::ElementsAre;

namespace {

/// The journal, sounds and settings tabs inside the whole panel, on the fixture's coordinator and desktop.
class OngletsDuPanneauTest : public Essai::BancPanneau
{
protected:
    // Has to run before choisir() or vue(), which dereference panneau_ unchecked. The default cap
    // of 460 is the height the scrolling test expects.
    MenuBarre& panneau(double hauteurMax = 460)
    {
        panneau_ = std::make_unique<MenuBarre>(orchestre(), prefs, services(), hauteurMax);
        panneau_->show();
        poser();
        return *panneau_;
    }
    /// Clicks the tab's button, then lets the panel's visible part reach the new height: clicks go only where the
    /// panel shows.
    void choisir(OngletRizaz onglet)
    {
        QTest::mouseClick(panneau_->barre().bouton(onglet), Qt::LeftButton);
        poser();
        avancer(1.5);
    }
    /// The view of the selected tab, when it is a `Vue`, in its capped scrolling area.
    template <class Vue> Vue* vue() const
    {
        // Both casts may fail without harm: content that is not a HauteurBornee, or one holding
        // another view, gives null. Tests rely on that null to show that a view is absent.
        auto* bornee = qobject_cast<HauteurBornee*>(panneau_->contenu());
        return bornee ? qobject_cast<Vue*>(&bornee->contenu()) : nullptr;
    }
    static void cliquer(QWidget& w) { QTest::mouseClick(&w, Qt::LeftButton, {}, w.rect().center()); }

    // Being a member of the derived fixture, the panel is destroyed before the base's coordinator,
    // preferences and services that it was built on.
    std::unique_ptr<MenuBarre> panneau_;
};

TEST_F(OngletsDuPanneauTest, ChaqueOngletMontreSaVueQuiMarcheDansLePanneau)
{
    orchestre().lancer("Écrire le plan du rapport");
    avancer(400);
    orchestre().terminer();
    orchestre().fermerBilan("Le plan tient en une page");
    // Starting from no active sound means the first switch is off, and after one click the list
    // must hold exactly that sound's id.
    prefs.sonsActifs.affecter({});
    MenuBarre& p = panneau();

    choisir(OngletRizaz::journee);
    auto* journee = vue<JourneeVue>();
    ASSERT_NE(journee, nullptr);
    ASSERT_EQ(journee->cartes().size(), 1u);
    EXPECT_EQ(journee->cartes()[0]->intention().texte(), "Écrire le plan du rapport");
    ASSERT_NE(journee->cartes()[0]->ceQueJaiFait(), nullptr);
    EXPECT_EQ(journee->cartes()[0]->ceQueJaiFait()->texte(), "Le plan tient en une page");
    EXPECT_TRUE(journee->isVisible());

    choisir(OngletRizaz::sons);
    auto* sons = vue<SonsVue>();
    ASSERT_NE(sons, nullptr);
    ASSERT_FALSE(sons->bruits().empty());
    LigneSon& premier = *sons->bruits()[0];
    ASSERT_FALSE(premier.interrupteur().isChecked());
    cliquer(premier.interrupteur());
    EXPECT_THAT(prefs.sonsActifs(), ElementsAre(premier.son().id));
    EXPECT_EQ(sons->titre().texte().toStdString(), premier.son().titre);
    cliquer(sons->ecouter());
    EXPECT_TRUE(orchestre().sons().ecouteHorsSeance());

    choisir(OngletRizaz::reglages);
    auto* reglages = vue<ReglagesVue>();
    ASSERT_NE(reglages, nullptr);
    // One click on the first stepper has to land on 30, so this expectation depends on the work
    // length the fixture starts with and on the stepper's increment.
    cliquer(reglages->pasAPas()[0]->plus());
    EXPECT_EQ(prefs.minutesTravail(), 30);
    // The settings reach the panel's own services.
    cliquer(reglages->boutonMisesAJour());
    EXPECT_EQ(misesAJour.recherches, 1);

    choisir(OngletRizaz::seance);
    EXPECT_NE(qobject_cast<NouvelleSeanceVue*>(p.vueFace()), nullptr);
    // With the session tab selected, the lookup gives null for the settings view, which shows that
    // it is no longer the panel's content.
    EXPECT_EQ(vue<ReglagesVue>(), nullptr);
}

TEST_F(OngletsDuPanneauTest, ChangerEtLaNotificationMenentAuxOnglets)
{
    MenuBarre& p = panneau();
    auto* nouvelle = qobject_cast<NouvelleSeanceVue*>(p.vueFace());
    ASSERT_NE(nouvelle, nullptr);
    cliquer(nouvelle->boutonChanger());
    poser();
    EXPECT_EQ(p.onglet(), OngletRizaz::sons);
    EXPECT_NE(vue<SonsVue>(), nullptr);

    // The order of the steps matters, because a refused name must leave the previous tab in place.
    // "Journee" follows "reglages" and still expects settings; "sons " with its trailing space
    // follows "journee" and still expects the journal.
    const struct
    {
        std::string objet;
        OngletRizaz onglet;
    } etapes[] = {
        {"reglages", OngletRizaz::reglages}, {"Journee", OngletRizaz::reglages}, {"journee", OngletRizaz::journee},
        {"sons ", OngletRizaz::journee},     {"sons", OngletRizaz::sons},
    };
    for (const auto& e : etapes) {
        SCOPED_TRACE(e.objet);
        CentreDeNotifications::defaut().poster(notificationChangerOnglet, e.objet);
        poser();
        EXPECT_EQ(p.onglet(), e.onglet);
        // Comparing presence with expectation for the three views checks both that the right one
        // is there and that the other two are not.
        EXPECT_EQ(vue<JourneeVue>() != nullptr, e.onglet == OngletRizaz::journee);
        EXPECT_EQ(vue<SonsVue>() != nullptr, e.onglet == OngletRizaz::sons);
        EXPECT_EQ(vue<ReglagesVue>() != nullptr, e.onglet == OngletRizaz::reglages);
    }
}

TEST_F(OngletsDuPanneauTest, LesReglagesRouvertsRepartentSansLeResultatDeLaVerification)
{
    panneau();
    choisir(OngletRizaz::reglages);
    vue<ReglagesVue>()->notifications().verifierRaccourcis();
    // The check answers later, through the scheduler, so the test waits for that turn. Going on
    // without it would read the message before there is a result.
    ASSERT_TRUE(temps.planificateur.attendreTour(10)) << "l'outil des raccourcis n'a pas répondu";
    // isVisibleTo() asks whether the message would show if the settings view did, so the result
    // does not depend on the state of the view's own ancestors.
    EXPECT_TRUE(vue<ReglagesVue>()->notifications().message().isVisibleTo(vue<ReglagesVue>()));

    // Leaving the tab and coming back is what must clear the result. The view is fetched again
    // afterwards rather than kept in a pointer across the change.
    choisir(OngletRizaz::sons);
    choisir(OngletRizaz::reglages);
    ASSERT_NE(vue<ReglagesVue>(), nullptr);
    EXPECT_FALSE(vue<ReglagesVue>()->notifications().raccourcisTrouves());
    EXPECT_FALSE(vue<ReglagesVue>()->notifications().message().isVisibleTo(vue<ReglagesVue>()));
}

TEST_F(OngletsDuPanneauTest, UnLongOngletDefileDansLaHauteurMaximaleEtUnCourtSeMontreEntier)
{
    MenuBarre& p = panneau();
    choisir(OngletRizaz::reglages);
    auto* bornee = qobject_cast<HauteurBornee*>(p.contenu());
    ASSERT_NE(bornee, nullptr);
    EXPECT_EQ(bornee->height(), 460);
    // The capped area stops at 460 while the view inside keeps its greater height; the difference
    // is what gives the scroll bar a range above zero.
    EXPECT_GT(bornee->contenu().height(), 460);
    EXPECT_GT(bornee->defilement().verticalScrollBar()->maximum(), 0);

    // An empty day is shorter: shown whole, nothing to scroll, and the view keeps to its own height.
    choisir(OngletRizaz::journee);
    // The content is read again because the pointer obtained for the settings tab need not be the
    // journal's.
    bornee = qobject_cast<HauteurBornee*>(p.contenu());
    ASSERT_NE(bornee, nullptr);
    auto* journee = vue<JourneeVue>();
    ASSERT_NE(journee, nullptr);
    EXPECT_LT(bornee->height(), 460);
    // Equality with the height the view asks for at this width rules out both stretching it to the
    // cap and cutting it short.
    EXPECT_EQ(bornee->height(), journee->heightForWidth(bornee->width()));
    EXPECT_EQ(bornee->defilement().verticalScrollBar()->maximum(), 0);
}

TEST_F(OngletsDuPanneauTest, ImagesDuPanneauSurChaqueOnglet)
{
    // A finished session with a thought, one active sound and one distracting app give the three
    // tabs something to draw. The thought is noted while the session is still running.
    orchestre().lancer("Relire le chapitre trois");
    orchestre().noter("Appeler la banque");
    avancer(1600);
    orchestre().terminer();
    orchestre().fermerBilan("Chapitre relu");
    prefs.sonsActifs.affecter({"bruit-rose"});
    prefs.appsDistrayantes.affecter({"org.mozilla.firefox"});
    MenuBarre& p = panneau();
    const std::pair<OngletRizaz, const char*> onglets[] = {
        {OngletRizaz::journee, "panneau-onglet-journee"},
        {OngletRizaz::sons, "panneau-onglet-sons"},
        {OngletRizaz::reglages, "panneau-onglet-reglages"},
    };
    for (const auto& [onglet, nom] : onglets) {
        SCOPED_TRACE(nom);
        choisir(onglet);
        avancer(1.5);
        // The visible part must have reached the panel's full height before rendering, otherwise
        // the pictures would catch the panel partly opened.
        EXPECT_EQ(p.hauteurMontree(), p.height());
        // Three tabs in two appearances give six pictures, with names such as
        // "panneau-onglet-sons-sombre".
        for (const bool sombre : {false, true}) {
            Plateforme::Apparence::forcerSombre(p, sombre);
            const QImage image = Essai::rendu(p);
            EXPECT_EQ(image.width(), 420);
            EXPECT_FALSE(Essai::enregistrer(image, std::string(nom) + (sombre ? "-sombre" : "-clair")).empty());
        }
        // The inner loop ends in dark, so light is restored before the next tab is opened and laid
        // out.
        Plateforme::Apparence::forcerSombre(p, false);
    }
}

} // namespace
