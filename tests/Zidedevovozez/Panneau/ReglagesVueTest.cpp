/*
 * Drives the settings tab with simulated clicks and checks what comes out in the preferences, in
 * the texts shown and in the calls the companion has recorded. The fixture builds the view on
 * first use, so preferences written before that are its starting state, and those written later
 * check that the view follows changes made elsewhere. The stepping rule is checked as a plain
 * function, without a widget. The test of the shortcut note builds its own view because it needs
 * different services, and the last test needs no view at all.
 */
#include "Zidedevovozez/Panneau/ReglagesVue.hpp"

#include "Fondation/Chemins.hpp"
#include "RozuriruveUI/SegmentedControl.hpp"
#include "RozuriruveUI/SegmentedRow.hpp"
#include "RozuriruveUI/StyledButton.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "Signaux/Sources/AccesSysteme.hpp"
#include "Zidedevovozez/Coeur/MisesAJour.hpp"
#include "Zidedevovozez/Panneau/BasculeReglage.hpp"
#include "Zidedevovozez/Panneau/InterrupteurDoux.hpp"
#include "Zidedevovozez/Panneau/PasAPas.hpp"
#include "Zidedevovozez/Panneau/PastilleTexte.hpp"
#include "Zidedevovozez/Panneau/SectionReglages.hpp"
#include "Zidedevovozez/Panneau/TitreEncadre.hpp"
#include "Zidedevovozez/Panneau/TitreSection.hpp"
#include "Zidedevovozez/Panneau/support/BancPanneau.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QAccessible>
#include <QTest>
#include <cstdint>
#include <gmock/gmock.h>
#include <limits>

using namespace Zidedevovozez;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The sections are expected to fill this width, and their natural heights are worked out from it.
constexpr int largeur = 392;

class ReglagesVueTest : public Essai::BancPanneau
{
protected:
    // Only the first call in a test builds the view, so `version` counts there alone: later calls
    // return the same view and ignore it. A test that needs particular preferences at construction
    // must write them before its first call.
    ReglagesVue& vue(std::string version = "0.1.0")
    {
        if (!vue_) {
            vue_ = std::make_unique<ReglagesVue>(orchestre(), prefs, services(), reglages(std::move(version)));
            Essai::montrer(*vue_, largeur);
        }
        return *vue_;
    }
    // Aims at the middle of the widget, so the widget must already have its final size, which
    // showing the view first ensures.
    static void cliquer(QWidget& w) { QTest::mouseClick(&w, Qt::LeftButton, {}, w.rect().center()); }
    // Goes by the order of the labels asserted below: 0 work, 1 short pause, 2 long pause, 3
    // cycles, 4 free duration. It builds the view when there is none yet.
    PasAPas& pas(std::size_t i) { return *vue().pasAPas().at(i); }

    // Being a member of the derived fixture, it is destroyed before the base's members, so the
    // view goes before the preferences it was built on.
    std::unique_ptr<ReglagesVue> vue_;
};

// A step adds or removes the increment and then stays within the bounds, without snapping to a
// multiple: with bounds 5 to 120 and a step of 5, 23 goes to 28 and not 25, while 118 would reach
// 123 and stops at 120. A value already outside comes back to the nearest bound whichever way it
// is pressed, so 200 gives 120 even on minus, and -40 gives 5 even on plus.
TEST(PasAPasRegle, UnPasResteDansLesBornesSansArrondirNiDeborder)
{
    using B = PasAPas::Bornes;
    // The extremes of the type are tried in both directions because adding 5 to the largest value,
    // or taking 5 from the smallest, overflows a signed integer, which is undefined in C++. The
    // expected results are the bounds, 240 and 5, not a wrapped sum.
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    const struct
    {
        std::int64_t valeur;
        int sens;
        B bornes;
        std::int64_t apres;
    } cas[] = {
        {25, +1, {5, 120, 5}, 30},   {120, +1, {5, 120, 5}, 120}, {118, +1, {5, 120, 5}, 120},
        {5, -1, {5, 120, 5}, 5},     {1, -1, {1, 30, 1}, 1},      {2, -1, {1, 30, 1}, 1},
        {12, +1, {1, 12, 1}, 12},    {11, +1, {1, 12, 1}, 12},    {23, +1, {5, 120, 5}, 28},
        {23, -1, {5, 120, 5}, 18},   {200, +1, {5, 120, 5}, 120}, {200, -1, {5, 120, 5}, 120},
        {-40, +1, {5, 120, 5}, 5},   {-40, -1, {5, 120, 5}, 5},   {max, +1, {5, 240, 5}, 240},
        {max, -1, {5, 240, 5}, 240}, {min, -1, {5, 60, 5}, 5},    {min, +1, {5, 60, 5}, 5},
    };
    // The message carries the starting value and the direction, since several rows share the same
    // expected result and the numbers compared would not tell them apart.
    for (const auto& c : cas)
        EXPECT_EQ(PasAPas::valeurApres(c.valeur, c.sens, c.bornes), c.apres) << c.valeur << (c.sens > 0 ? " +" : " -");
}

TEST_F(ReglagesVueTest, LesCinqPasAPasMontrentLaValeurStockeeEtEcriventUneFoisParPression)
{
    // 200 is above the 120 that the stepper can reach. It is written before the view exists, so
    // the label must show it untouched, and only a press may bring it back within bounds.
    prefs.minutesTravail.affecter(200);
    prefs.facon.affecter(Preferences::Facon::sansFin);
    ASSERT_EQ(vue().pasAPas().size(), 5u);
    std::vector<QString> libelles;
    for (PasAPas* p : vue().pasAPas())
        libelles.push_back(p->libelle().texte());
    // Whatever the way of working, all five, the stored value as it is.
    EXPECT_THAT(libelles, ElementsAre("Travail : 200 min", "Pause courte : 5 min", "Pause longue : 15 min",
                                      "Séance de 4 cycles", "Durée libre : 45 min"));

    // Keeps each notified value in order, so a press that wrote twice or passed through an
    // intermediate value would leave an extra entry.
    std::vector<std::int64_t> ecrites;
    auto ecoute = prefs.minutesTravail.changement().connecter([&](const std::int64_t& v) { ecrites.push_back(v); });
    // From 200 the plus button brings the value down to 120 instead of up to 205; the two minus
    // presses then give 115 and 110.
    cliquer(pas(0).plus());
    EXPECT_EQ(prefs.minutesTravail(), 120);
    EXPECT_EQ(pas(0).libelle().texte(), "Travail : 120 min");
    cliquer(pas(0).moins());
    cliquer(pas(0).moins());
    EXPECT_THAT(ecrites, ElementsAre(120, 115, 110));
    EXPECT_EQ(prefs.d().at("minutesTravail"), 110);

    // A value that is not a multiple of the step is shown as it is, and the next press counts from
    // it: 23 + 5 = 28.
    prefs.minutesTravail.affecter(23);
    EXPECT_EQ(pas(0).libelle().texte(), "Travail : 23 min");
    cliquer(pas(0).plus());
    EXPECT_EQ(prefs.minutesTravail(), 28);

    // The short pause moves by 1, so four presses take it from 5 to 1 and the fifth meets the
    // lower bound and leaves it there.
    cliquer(pas(1).moins());
    cliquer(pas(1).moins());
    cliquer(pas(1).moins());
    cliquer(pas(1).moins());
    cliquer(pas(1).moins());
    EXPECT_EQ(prefs.minutesPauseCourte(), 1);
    prefs.cycles.affecter(12);
    cliquer(pas(3).plus());
    EXPECT_EQ(prefs.cycles(), 12);
    // These two move by 5: 45 becomes 50, and the long pause goes from 15 to 10.
    cliquer(pas(4).plus());
    EXPECT_EQ(prefs.minutesLibre(), 50);
    cliquer(pas(2).moins());
    EXPECT_EQ(prefs.minutesPauseLongue(), 10);
}

TEST_F(ReglagesVueTest, LEnteteSuitLesChiffresPomodoroDOuQuIlsViennent)
{
    // The free way of working is chosen on purpose: the header has to keep showing the Pomodoro
    // figures even when it is not the one in use.
    prefs.facon.affecter(Preferences::Facon::libre);
    EXPECT_EQ(vue().pastille().texte().texte(), "Pomodoro · pauses de 5 min");
    EXPECT_EQ(vue().titre().texte(), "4 cycles de 25 minutes");
    EXPECT_EQ(vue().titre().taille(), 32);

    // First a write straight to the preference, then presses on the steppers: both routes must
    // reach the header, which therefore has to listen to the preferences and not to the buttons.
    prefs.cycles.affecter(5);
    EXPECT_EQ(vue().titre().texte(), "5 cycles de 25 minutes");
    cliquer(pas(1).plus());
    EXPECT_EQ(vue().pastille().texte().texte(), "Pomodoro · pauses de 6 min");
    cliquer(pas(0).plus());
    EXPECT_EQ(vue().titre().texte(), "5 cycles de 30 minutes");

    // One cycle reads in the singular, in the title and in its stepper, and two in the plural again.
    prefs.cycles.affecter(2);
    // Starting from 2, one press down and one up cross the singular in both directions.
    cliquer(pas(3).moins());
    EXPECT_EQ(prefs.cycles(), 1);
    EXPECT_EQ(vue().titre().texte(), "1 cycle de 30 minutes");
    EXPECT_EQ(pas(3).libelle().texte(), "Séance de 1 cycle");
    cliquer(pas(3).plus());
    EXPECT_EQ(vue().titre().texte(), "2 cycles de 30 minutes");
    EXPECT_EQ(pas(3).libelle().texte(), "Séance de 2 cycles");
}

TEST_F(ReglagesVueTest, LesSectionsSeSuiventSousLEnteteDansLOrdre)
{
    std::vector<QString> titres;
    std::vector<int> hauts;
    // findChildren follows the object tree, not the place on screen, so the vertical positions are
    // collected next to the titles to prove that both orders agree.
    for (const SectionReglages* section : vue().findChildren<SectionReglages*>()) {
        titres.push_back(section->titre().texte());
        hauts.push_back(section->y());
        EXPECT_EQ(section->padding(), 16);
        EXPECT_EQ(section->width(), largeur);
        // The heading role is what lets a screen reader move from section to section.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(&section->titre())->role(), QAccessible::Heading);
    }
    EXPECT_THAT(titres, ElementsAre("Pomodoro", "Apps qui te détournent", "Notifications", "La mascotte", "Carnet",
                                    "Mises à jour"));
    EXPECT_TRUE(std::is_sorted(hauts.begin(), hauts.end()));

    // Given more height than it needs, as a scrolling area filled to its view does, the tab keeps to the top.
    const auto sections = vue().findChildren<SectionReglages*>();
    // 600 pixels more than needed: a layout that shared them out would stretch the sections or
    // widen the gaps, which the loop below would see.
    vue().resize(largeur, vue().height() + 600);
    // Layout changes are delivered through posted events, so the geometry is read only after these
    // have run.
    Essai::traiterEvenements();
    for (qsizetype i = 1; i < sections.size(); ++i) {
        // QRect::bottom() is top + height - 1, hence the extra 1: a section at 0 with a height of
        // 100 has its bottom at 99, and a next one at 100 leaves a gap of 0.
        EXPECT_EQ(sections[i]->y() - sections[i - 1]->geometry().bottom() - 1, ReglagesVue::espacement);
        EXPECT_EQ(sections[i]->height(), sections[i]->heightForWidth(largeur))
            << sections[i]->titre().texte().toStdString();
    }
}

TEST_F(ReglagesVueTest, LEmplacementRafraichitLeCompagnonUneFoisParChoixEtJamaisALaPremiereVue)
{
    RozuriruveUI::SegmentedRow& emplacement = vue().emplacement();
    // Setting the initial selection while the view is being built must not pass for a choice by
    // the user, which would refresh the companion for nothing.
    EXPECT_THAT(compagnon().appels, IsEmpty());
    EXPECT_EQ(emplacement.selection(), "automatique");
    // Its title names it without being drawn.
    EXPECT_EQ(emplacement.segments().y(), 0);
    EXPECT_EQ(emplacement.segments().accessibleName(), "Où elle vit");
    std::vector<QString> etiquettes;
    for (const auto& c : emplacement.segments().choix())
        etiquettes.push_back(c.label);
    EXPECT_THAT(etiquettes, ElementsAre("Automatique", "Encoche", "Fenêtre"));

    cliquer(*emplacement.segments().segments()[2]);
    EXPECT_EQ(prefs.emplacement(), Preferences::Emplacement::fenetre);
    EXPECT_THAT(compagnon().appels, ElementsAre("actualiser"));
    // Pressing the segment already selected changes no preference, so the list of calls must not
    // grow.
    cliquer(*emplacement.segments().segments()[2]);
    EXPECT_THAT(compagnon().appels, ElementsAre("actualiser"));
    cliquer(*emplacement.segments().segments()[1]);
    EXPECT_EQ(prefs.emplacement(), Preferences::Emplacement::encoche);
    EXPECT_THAT(compagnon().appels, ElementsAre("actualiser", "actualiser"));

    // A change from elsewhere moves the selection.
    prefs.emplacement.affecter(Preferences::Emplacement::automatique);
    EXPECT_EQ(emplacement.selection(), "automatique");
}

TEST_F(ReglagesVueTest, LeTexteDeLEncocheDependDeLEcranPasDuChoix)
{
    EXPECT_EQ(vue().texteEncoche().texte(),
              "Pas d'encoche sur cet écran : elle vit dans une petite fenêtre que tu peux déplacer.");
    // Setting the width tells the view nothing by itself; the preference written next makes it
    // read the screen again. That preference is the window, yet the text speaks of the notch: the
    // screen decides, not the choice.
    compagnon().largeur = 185;
    prefs.emplacement.affecter(Preferences::Emplacement::fenetre);
    EXPECT_EQ(vue().texteEncoche().texte(), "Ton écran a une encoche : en automatique, elle dort dessous.");
    compagnon().largeur = 0;
    // Here no preference changes. Showing the view again is enough for it to notice that the notch
    // is gone, as when the screen has changed in the meantime.
    vue().hide();
    vue().show();
    EXPECT_EQ(vue().texteEncoche().texte(),
              "Pas d'encoche sur cet écran : elle vit dans une petite fenêtre que tu peux déplacer.");
}

TEST_F(ReglagesVueTest, GarderLaMascotteLaMontreEtLaLacherLaCacheSeulementHorsSeance)
{
    BasculeReglage& garder = vue().mascotteToujours();
    EXPECT_FALSE(garder.interrupteur().isChecked());
    EXPECT_EQ(garder.libelle().texte(), "La garder à l'écran entre les séances");
    cliquer(garder.interrupteur());
    EXPECT_TRUE(prefs.mascotteToujours());
    EXPECT_TRUE(garder.interrupteur().isChecked());
    EXPECT_THAT(compagnon().appels, ElementsAre("montrer"));
    // The caption flips it too.
    cliquer(garder.libelle());
    EXPECT_FALSE(prefs.mascotteToujours());
    EXPECT_THAT(compagnon().appels, ElementsAre("montrer", "cacher(0)"));

    // The companion is kept on screen again before a session starts. The calls are cleared after
    // the launch so that the list holds only what the last click causes: nothing, because the
    // companion must stay while a session runs.
    cliquer(garder.interrupteur());
    orchestre().lancer("Écrire");
    compagnon().appels.clear();
    cliquer(garder.interrupteur());
    EXPECT_FALSE(prefs.mascotteToujours());
    EXPECT_THAT(compagnon().appels, IsEmpty());
}

TEST_F(ReglagesVueTest, LeCarnetCommenceParLeRaccourciEtLaVersionVientDeLApplication)
{
    EXPECT_EQ(vue().texteCarnet().texte(), "Ctrl+Alt+P de n'importe où pendant une séance : tu notes une pensée, "
                                           "Entrée, et tu retournes à ton travail. Tu la retrouves à la fin.");
    EXPECT_EQ(vue().texteVersion().texte(),
              "Version 0.1.0. Les nouvelles versions arrivent par le gestionnaire de paquets du système.");
    // An empty version gives a dash, so the sentence never has a hole where the number should be.
    EXPECT_EQ(ReglagesVue::versionAffichee(""), "-");
    EXPECT_EQ(vue().boutonMisesAJour().label().title, "Rechercher les mises à jour…");
    cliquer(vue().boutonMisesAJour());
    // The click asks for one search and does not start the updater, whose own count stays at zero.
    EXPECT_EQ(misesAJour.recherches, 1);
    EXPECT_EQ(misesAJour.demarrages, 0);
}

TEST_F(ReglagesVueTest, LeCarnetSuitCeQueLeBureauFaitDuRaccourci)
{
    using Inscription = Plateforme::RaccourciGlobal::Inscription;
    // Declared before the view, and so destroyed after it, because the services carry its address.
    Fondation::Observable<Inscription> raccourci;
    ServicesReglages avecRaccourci = reglages();
    avecRaccourci.raccourci = &raccourci;
    // The flag matters for the X11 route: a shortcut taken on the X server is limited on a Wayland
    // desktop and then calls for a note, whereas an X11 session needs none.
    avecRaccourci.session.wayland = true;
    ReglagesVue vue(orchestre(), prefs, services(), avecRaccourci);
    Essai::montrer(vue, largeur);
    EXPECT_FALSE(vue.noteCarnet().isVisible()) << "rien à dire avant la réponse du bureau";

    raccourci.modifier({Inscription::Etat::inscrite, {}, Inscription::Voie::x11, "Ctrl+Alt+P"});
    EXPECT_TRUE(vue.noteCarnet().isVisible());
    EXPECT_NE(vue.noteCarnet().texte().indexOf("zidedevovozez --carnet"), -1) << vue.noteCarnet().texte().toStdString();

    // The desktop may grant other keys than those asked for, so the sentence opens with the keys
    // of the registration and not with Ctrl+Alt+P.
    raccourci.modifier({Inscription::Etat::inscrite, {}, Inscription::Voie::portail, "Meta+N"});
    EXPECT_TRUE(vue.texteCarnet().texte().startsWith("Meta+N de n'importe où"));
    EXPECT_TRUE(vue.noteCarnet().texte().startsWith("Le bureau transmet ce raccourci"));
}

TEST_F(ReglagesVueTest, LesServicesDeLApplicationNommentLesAppsCommeLaSourceDuPremierPlan)
{
    Zidedevovozez::Compagnon& compagnon = orchestre().compagnon();
    const ServicesReglages services = ServicesReglages::application(compagnon);
    // One resolver for the frontmost source and the settings: an application added from the running ones is the
    // one recognised when it comes to the front.
    EXPECT_EQ(&services.resolveur, Signaux::AccesSysteme::duBureau().resolveur.get());
    EXPECT_EQ(&services.compagnon, &compagnon);
    // The same desktop at each call.
    const ServicesReglages encore = ServicesReglages::application(compagnon);
    EXPECT_EQ(&encore.fenetres, &services.fenetres);
    EXPECT_EQ(&encore.raccourcis, &services.raccourcis);
    // The version of the shipped information file.
    const std::string version = MisesAJour::version(MisesAJour::lireInfo(Fondation::dossierRessources() / "Info.json"));
    // Two empty strings would compare equal, so the version read from the file is first required
    // to hold something.
    EXPECT_FALSE(version.empty());
    EXPECT_EQ(services.version, version);
}

} // namespace
