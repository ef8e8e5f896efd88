/*
 * Checks the list of distracting apps on three levels: the pure rules that filter, sort and name
 * candidates, the functions that change the stored list and pass it to the observer, and the
 * settings section that shows the list. In the section, the rows come from the stored list, while
 * the menu is computed from the open windows minus that list when it is filled. The fixture keeps
 * one section and builds it at the first request, so a test prepares desktop entries, windows and
 * preferences beforehand. The two desktop-specific tests build their own section from altered
 * services, to play the answers of the GNOME extension and of KWin by hand.
 */
#include "Zidedevovozez/Panneau/AppsDistrayantes.hpp"

#include "RozuriruveUI/HintPanel.hpp"
#include "RozuriruveUI/StyledButton.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "RozuriruveUI/support/Kit.hpp"
#include "Zidedevovozez/Panneau/BasculeReglage.hpp"
#include "Zidedevovozez/Panneau/InterrupteurDoux.hpp"
#include "Zidedevovozez/Panneau/SectionAppsDistrayantes.hpp"
#include "Zidedevovozez/Panneau/support/BancPanneau.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <QMenu>
#include <QTest>
#include <gmock/gmock.h>

using namespace Zidedevovozez;
namespace Apps = Zidedevovozez::AppsDistrayantes;
using Identite = Plateforme::ResolveurIdentite::Identite;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace Zidedevovozez::AppsDistrayantes {
// Must live in the namespace of Candidat: GoogleTest finds it by argument-dependent lookup, and a
// failed ElementsAre then prints names instead of raw bytes.
void PrintTo(const Candidat& c, std::ostream* flux)
{
    *flux << c.nom << " (" << c.identifiant << ")";
}
} // namespace Zidedevovozez::AppsDistrayantes

namespace {

// Passed explicitly so that the expected order does not depend on the locale of the machine
// running the tests.
const QLocale francais(QLocale::French, QLocale::France);

// Eight windows go in and five candidates come out: the listed Notes, the application itself and
// the window with an empty identifier are dropped.
TEST(AppsDistrayantesRegles, LesCandidatsSontTriesParNomSansCasseEtSansCeQuiEstListeNiNous)
{
    // Given out of order on purpose. The entry with an empty name is kept, since its identifier
    // can stand in for the name, whereas an empty identifier leaves nothing to list.
    const std::vector<Identite> ouvertes{
        {"us.zoom.Zoom", "zoom"},
        {"org.exemple.Editeur", "Éditeur"},
        {"zidedevovozez", "Zidedevovozez"},
        {"org.exemple.Notes", "Notes"},
        {"net.atlas.Atlas", "atlas"},
        {"", "Sans identité"},
        {"xterm", ""},
        {"org.exemple.Atlas2", "Atlas"},
    };
    // "atlas" and "Atlas" compare equal, so they stay in input order, and "Éditeur" sorts as an E,
    // before "xterm". A comparison of bytes would put "Atlas" first and "Éditeur" after "zoom".
    EXPECT_THAT(Apps::aAjouter(ouvertes, {"org.exemple.Notes"}, "zidedevovozez", francais),
                ElementsAre(Apps::Candidat{"net.atlas.Atlas", "atlas"}, Apps::Candidat{"org.exemple.Atlas2", "Atlas"},
                            Apps::Candidat{"org.exemple.Editeur", "Éditeur"}, Apps::Candidat{"xterm", "xterm"},
                            Apps::Candidat{"us.zoom.Zoom", "zoom"}));
    // Names that compare equal keep the order in which they came.
    EXPECT_THAT(Apps::aAjouter({{"b", "Atlas"}, {"a", "atlas"}}, {}, "zidedevovozez", francais),
                ElementsAre(Apps::Candidat{"b", "Atlas"}, Apps::Candidat{"a", "atlas"}));
}

// The suffix goes once and only from the very end: "Les.apps.app" loses its last four characters
// and keeps ".apps".
TEST(AppsDistrayantesRegles, SeulUnAppFinalQuitteLeNom)
{
    // The last two cases stay whole: ".app" alone would leave an empty name, and the trailing
    // space of "Outil.app " means the name does not end in the suffix.
    const std::pair<const char*, const char*> noms[] = {
        {"Notes.app", "Notes"}, {"Mon.application", "Mon.application"}, {"Les.apps.app", "Les.apps"}, {"Zoom", "Zoom"},
        {".app", ".app"},       {"Outil.app ", "Outil.app "},
    };
    for (const auto& [nom, affiche] : noms)
        EXPECT_EQ(Apps::nomAffiche(nom), affiche) << nom;
}

// Adds to the panel bench a section built on demand, and readers that reduce the section and the
// observer to plain values a matcher can compare.
class AppsDistrayantesTest : public Essai::BancPanneau
{
protected:
    // Reads what the observer works with rather than the stored preference, so a test can tell
    // whether a change really reached it.
    const std::set<std::string>& observees() { return orchestre().observateur().reglages().appsDistrayantes; }
    SectionAppsDistrayantes& section()
    {
        // Built at the first call only: whatever a test sets before that call is what the section
        // finds at construction.
        if (!section_) {
            section_ = std::make_unique<SectionAppsDistrayantes>(orchestre(), prefs, services(), reglages());
            // The width is fixed because the check of the remove button's position counts from it.
            Essai::montrer(*section_, 392);
        }
        return *section_;
    }
    // Titles as the menu would show them now. Each call refills the menu, so action pointers taken
    // before a call should not be reused after it.
    std::vector<QString> entrees()
    {
        // Nothing opens the menu in these tests, so it is filled by hand before being read.
        section().remplirMenu();
        std::vector<QString> titres;
        for (const QAction* a : section().menu().actions())
            titres.push_back(a->text());
        return titres;
    }
    // Names the rows display, in row order. Unlike the menu, nothing is refreshed here: after a
    // change, let the events run first.
    std::vector<QString> nomsDesRangees()
    {
        std::vector<QString> noms;
        for (const auto& r : section().rangees())
            noms.push_back(r.nom->texte());
        return noms;
    }

    // A member of the derived class, hence destroyed before the bench whose preferences and
    // services it was built on.
    std::unique_ptr<SectionAppsDistrayantes> section_;
};

// No event is processed between a call and its check: the observer must already hold the new list
// when the function returns.
TEST_F(AppsDistrayantesTest, AjouterEtRetirerPassentALObservateurAvantDeRendreLaMain)
{
    int changements = 0;
    // Counts the notifications of the preference, which shows that a refused addition does not
    // even rewrite an identical list.
    auto ecoute = prefs.appsDistrayantes.changement().connecter([&](const auto&) { ++changements; });
    EXPECT_TRUE(Apps::ajouter(prefs, orchestre(), "org.exemple.Notes"));
    EXPECT_EQ(observees(), (std::set<std::string>{"org.exemple.Notes"}));
    EXPECT_TRUE(Apps::ajouter(prefs, orchestre(), "us.zoom.Zoom"));
    EXPECT_THAT(prefs.appsDistrayantes(), ElementsAre("org.exemple.Notes", "us.zoom.Zoom"));
    // Listed already: nothing changes, nothing is written.
    EXPECT_FALSE(Apps::ajouter(prefs, orchestre(), "org.exemple.Notes"));
    // One for each of the two accepted additions, none for the refused one.
    EXPECT_EQ(changements, 2);
    EXPECT_THAT(prefs.appsDistrayantes(), ElementsAre("org.exemple.Notes", "us.zoom.Zoom"));

    // The application itself, listed by an earlier version under its window's class, never counts.
    prefs.appsDistrayantes.affecter({"Zidedevovozez", "org.exemple.Notes"});
    // Writing the preference directly bypasses Apps::ajouter, so the observer has to be told to
    // read it again.
    orchestre().appliquerReglagesObservation();
    EXPECT_EQ(observees(), (std::set<std::string>{"org.exemple.Notes"}));

    // A list stored with the same identifier twice loses both.
    prefs.appsDistrayantes.affecter({"org.exemple.Notes", "us.zoom.Zoom", "org.exemple.Notes"});
    // One call must clear both occurrences: with one left over, the app would still be watched
    // after its removal.
    Apps::retirer(prefs, orchestre(), "org.exemple.Notes");
    EXPECT_THAT(prefs.appsDistrayantes(), ElementsAre("us.zoom.Zoom"));
    // The stored JSON is compared as well as the typed value, so the duplicate is known to be gone
    // from both.
    EXPECT_EQ(prefs.d().at("appsDistrayantes"), Fondation::Json::Valeur::array({"us.zoom.Zoom"}));
    EXPECT_EQ(observees(), (std::set<std::string>{"us.zoom.Zoom"}));
}

// With no list and no open window, the section still shows its title, its hint and the breathing
// setting, and the add button stays available over an empty menu.
TEST_F(AppsDistrayantesTest, SansAppListeeLaSectionMontreLIndiceLeMenuEtLeReglage)
{
    EXPECT_THAT(section().rangees(), IsEmpty());
    EXPECT_THAT(Essai::textesVisibles(section()),
                ElementsAre("Apps qui te détournent",
                            "Quand l'une d'elles passe devant pendant le travail, la mascotte entrouvre un œil.",
                            "Demander « Tu es sûr ? » avec une respiration"));
    EXPECT_TRUE(section().boutonAjouter().isVisible());
    // Held at its ideal size, at the leading edge.
    EXPECT_EQ(section().boutonAjouter().size(), section().boutonAjouter().sizeHint());
    EXPECT_EQ(section().boutonAjouter().x(), 0);
    EXPECT_THAT(entrees(), IsEmpty());

    // The breathing card's switch only writes its setting.
    Essai::traiterEvenements();
    QTest::mouseClick(&section().demanderSiSur().interrupteur(), Qt::LeftButton);
    EXPECT_FALSE(prefs.demanderSiSur());
}

TEST_F(AppsDistrayantesTest, LeMenuOffreLesAppsOuvertesEtLesRangeesSuiventLaListe)
{
    // The three entries cover the ways a name is found: a French name preferred to the default
    // one, and a default name whose final ".app" is not displayed.
    entree("org.exemple.Notes", "[Desktop Entry]\nName=Notes\nName[fr]=Bloc-notes\n");
    entree("org.exemple.Vieux", "[Desktop Entry]\nName=Vieux.app\n");
    entree("org.exemple.Editeur", "[Desktop Entry]\nName=Editor\nName[fr]=Éditeur\n");
    // Our own windows, as the resolver names them (the test program stands for the application).
    fenetres.ouvertes = {{"us.zoom.Zoom", "zoom"},
                         {"org.exemple.Editeur", "Éditeur"},
                         resolveur.resoudre(Apps::indicesPropres()),
                         {"net.atlas.Atlas", "atlas"},
                         {"org.exemple.Dessin", "Dessin & Couleurs"}};
    // Set before the section exists, so the first rows come from construction. The third
    // identifier has no desktop entry, and its row falls back on the identifier.
    prefs.appsDistrayantes.affecter({"org.exemple.Notes", "org.exemple.Vieux", "com.exemple.Desinstallee"});
    EXPECT_THAT(nomsDesRangees(), ElementsAre("Bloc-notes", "Vieux", "com.exemple.Desinstallee"));
    // "&" is shown as it is, not taken for a keyboard accelerator.
    EXPECT_THAT(entrees(), ElementsAre("atlas", "Dessin && Couleurs", "Éditeur", "zoom"));

    // Choosing an entry lists the application last and takes it out of the menu.
    section().menu().actions()[2]->trigger();
    // Index 2 of the menu just filled is "Éditeur". The stored list keeps the order of addition,
    // whereas the menu is sorted by name.
    EXPECT_THAT(prefs.appsDistrayantes(), ElementsAre("org.exemple.Notes", "org.exemple.Vieux",
                                                      "com.exemple.Desinstallee", "org.exemple.Editeur"));
    EXPECT_TRUE(observees().contains("org.exemple.Editeur"));
    // The preference and the observer are up to date at once; the rows are read only after the
    // events have run.
    Essai::traiterEvenements();
    EXPECT_THAT(nomsDesRangees(), ElementsAre("Bloc-notes", "Vieux", "com.exemple.Desinstallee", "Éditeur"));
    EXPECT_THAT(entrees(), ElementsAre("atlas", "Dessin && Couleurs", "zoom"));

    // The row's button removes it; the application comes back in the menu while it runs.
    const auto& rangees = section().rangees();
    // Row 3 is "Éditeur", added last.
    EXPECT_EQ(rangees[3].retirer->label().title, "Retirer");
    QTest::mouseClick(rangees[3].retirer, Qt::LeftButton);
    Essai::traiterEvenements();
    EXPECT_THAT(nomsDesRangees(), ElementsAre("Bloc-notes", "Vieux", "com.exemple.Desinstallee"));
    EXPECT_FALSE(observees().contains("org.exemple.Editeur"));
    EXPECT_THAT(entrees(), ElementsAre("atlas", "Dessin && Couleurs", "Éditeur", "zoom"));
    // One that is no longer installed can still be removed.
    QTest::mouseClick(section().rangees()[2].retirer, Qt::LeftButton);
    // The other removal left three rows, so index 2 was the uninstalled app. Removal goes by
    // identifier and needs no desktop entry.
    EXPECT_THAT(prefs.appsDistrayantes(), ElementsAre("org.exemple.Notes", "org.exemple.Vieux"));
}

// Follows the note through a whole life: silent until an answer, shown on a refusal, hidden once
// the extension answers, shown again when it is lost. A signal is only a reason to ask; the answer
// decides.
TEST_F(AppsDistrayantesTest, SurGnomeWaylandLaNoteDeLExtensionSuitSaPresenceSansRedemanderAChaqueSignal)
{
    // The extension's answers as the test gives them, and its follower played by hand.
    std::vector<std::function<void(bool)>> enAttente;
    // Declared before the section, like the queue above, because the callbacks given to the
    // section refer to both.
    Fondation::Signal<bool> extension;
    ServicesReglages gnome = reglages();
    gnome.session.wayland = true;
    gnome.session.bureaux = "GNOME";
    // The answer is kept instead of being given at once, which lets the test look at the section
    // while a question is still pending.
    gnome.verifierExtensionGnome = [&](QObject*, std::function<void(bool)> reponse) {
        enAttente.push_back(std::move(reponse));
    };
    gnome.suivreExtensionGnome = [&](std::function<void(bool)> quand) { return extension.connecter(std::move(quand)); };
    SectionAppsDistrayantes vue(orchestre(), prefs, services(), gnome);
    Essai::montrer(vue, 392);
    // Answers every pending question alike. The assertion leaves only this lambda, not the test,
    // when nothing was asked.
    const auto repondre = [&](bool repond) {
        ASSERT_FALSE(enAttente.empty()) << "asked";
        // The queue is emptied before the answers are delivered, so a question asked from within
        // an answer joins a new queue instead of changing the one being walked.
        for (auto& reponse : std::exchange(enAttente, {}))
            reponse(repond);
    };

    EXPECT_FALSE(vue.noteExtension().isVisible()) << "nothing said before the answer";
    repondre(false);
    ASSERT_TRUE(vue.noteExtension().isVisible());
    EXPECT_TRUE(vue.noteExtension().texte().contains("gnome-extensions enable fenetre-active@zidedevovozez"));

    // A signal sent by another than the extension: checked, and still said.
    extension.emettre(true);
    // The last answer was a refusal, so the signal alone does not hide the note: it triggers a new
    // check, which this call answers.
    repondre(false);
    EXPECT_TRUE(vue.noteExtension().isVisible());
    // Enabled while the settings are open: its first signal has it checked, and the note goes.
    extension.emettre(true);
    repondre(true);
    EXPECT_FALSE(vue.noteExtension().isVisible());
    extension.emettre(true);
    EXPECT_TRUE(enAttente.empty()) << "then each change of focus asks nothing";

    // The shell restarts without it: asked again, and said again.
    extension.emettre(false);
    // A false signal reopens the question even after a positive answer, and the note returns with
    // the refusal.
    repondre(false);
    EXPECT_TRUE(vue.noteExtension().isVisible());
}

TEST_F(AppsDistrayantesTest, SurPlasmaWaylandLaNoteDeKWinSuitSonScript)
{
    // Three states: empty while KWin has not answered, false when the script was refused, true
    // when it was taken. Only false shows the note.
    Fondation::Observable<std::optional<bool>> script;
    ServicesReglages plasma = reglages();
    plasma.session.wayland = true;
    plasma.session.bureaux = "KDE";
    plasma.scriptKWin = &script;
    SectionAppsDistrayantes vue(orchestre(), prefs, services(), plasma);
    Essai::montrer(vue, 392);
    EXPECT_FALSE(vue.noteKWin().isVisible()) << "nothing said before KWin answers";
    script.modifier(false);
    ASSERT_TRUE(vue.noteKWin().isVisible());
    EXPECT_TRUE(vue.noteKWin().texte().startsWith("KWin n'a pas pris le petit script"));
    script.modifier(true);
    EXPECT_FALSE(vue.noteKWin().isVisible()) << "KWin took it: nothing more to say";
    // The GNOME note stays out of a Plasma session, whatever the script's state.
    EXPECT_FALSE(vue.noteExtension().isVisible());
}

TEST_F(AppsDistrayantesTest, LeBoutonRetirerPorteSonIndice)
{
    prefs.appsDistrayantes.affecter({"org.exemple.Notes"});
    RozuriruveUI::StyledButton& retirer = *section().rangees()[0].retirer;
    Essai::entrer(retirer);
    // The two steps bracket the delay: no bubble after 0.3 s, a bubble once 0.4 s have passed.
    avancer(0.3);
    EXPECT_FALSE(bulles.estVisible());
    avancer(0.1);
    ASSERT_TRUE(bulles.estVisible());
    EXPECT_THAT(Essai::textesVisibles(bulles.panneau()),
                ElementsAre("Retirer", "Cette app ne comptera plus comme une distraction."));
    Essai::sortir(retirer);
    // At the trailing edge of its row.
    EXPECT_EQ(retirer.mapTo(&section(), QPoint(retirer.width(), 0)).x(), 392 - 16);
}

} // namespace
