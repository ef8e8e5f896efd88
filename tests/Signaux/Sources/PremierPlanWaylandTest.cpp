// The frontmost-application source on a Wayland desktop, on fake readers: which reader decides, what is pushed,
// one identity for one application whichever way its window is seen, and our own windows, which never change the
// application in front, through to the observer's events.

#include "Plateforme/ExtensionGnome.hpp"
#include "Signaux/Observateur.hpp"
#include "Signaux/Sources/LecteurScriptKWin.hpp"
#include "Signaux/Sources/SourcePremierPlan.hpp"
#include "Signaux/Sources/support/BureauSimule.hpp"
#include "Signaux/Sources/support/Impression.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"
#include "commun/DossierTemporaire.hpp"
#include "commun/TempsManuel.hpp"

#include <array>
#include <gtest/gtest.h>

using namespace Signaux;

namespace {

using Devant = LecteurPremierPlan::Devant;
using Fenetre = LecteurPremierPlan::Fenetre;
using Choix = SourcePremierPlan::Choix;
using Lecture = SourcePremierPlan::Lecture;
using V = std::vector<Releve>;
using Essai::Bureau;
using Essai::BureauSimule;
using Essai::FenetreVue;
using Essai::LecteurFactice;

// The text goes in the class slot alone, leaving the declared id, the instance and the process
// unset.
Fenetre x11(std::string classe)
{
    return {true, {{}, {}, std::move(classe)}};
}

// A Wayland app id travels in the same slot as an X11 class; the flag is what tells the two kinds
// apart.
Fenetre wayland(std::string appId)
{
    return {false, {{}, {}, std::move(appId)}};
}

TEST(ChoixDuLecteur, LePremierCompositeurQuiRepondDecideSaufPourUneFenetreX11QueLeServeurXNomme)
{
    // The two levels must not be confused. An empty Lecture is a reader that has not answered, and
    // the choice passes over it. A Lecture holding an empty Devant is an answer, that no window is
    // in front, and it can decide.
    const Lecture rien;
    const Lecture aucuneFenetre = Devant{};
    struct Cas
    {
        const char* nom;
        Lecture racine;
        std::vector<Lecture> compositeur;
        // The default value means that no reader decides. Otherwise the number is the position
        // among the compositor readers, and stays 0 for the root.
        Choix attendu;
    };
    // The first compositor reader that has answered wins, so {rien, foot} gives position 1 and
    // {foot, gedit} gives 0. The root takes over in two cases: no compositor has answered, or the
    // winner reports an X11 window that the root names too. A compositor's "no window" still beats
    // a window named by the root.
    const Cas cas[] = {
        {"personne n'a répondu", rien, {rien, rien}, {}},
        {"session X11 : le serveur X seul", Devant{x11("Notes")}, {}, {Choix::Lecteur::racine, 0}},
        {"pas d'extension ni de KWin : le serveur X", aucuneFenetre, {rien, rien}, {Choix::Lecteur::racine, 0}},
        {"KWin nomme une fenêtre Wayland",
         aucuneFenetre,
         {Devant{wayland("foot")}, rien},
         {Choix::Lecteur::compositeur, 0}},
        {"l'extension (second lecteur) répond seule",
         aucuneFenetre,
         {rien, Devant{wayland("foot")}},
         {Choix::Lecteur::compositeur, 1}},
        {"une fenêtre X11 : le serveur X la nomme",
         Devant{x11("Notes")},
         {Devant{x11("notes")}, rien},
         {Choix::Lecteur::racine, 0}},
        {"une fenêtre X11 sans serveur X joignable", rien, {Devant{x11("notes")}}, {Choix::Lecteur::compositeur, 0}},
        {"aucune fenêtre selon le compositeur, quoi qu'en dise le serveur X",
         Devant{x11("Notes")},
         {aucuneFenetre},
         {Choix::Lecteur::compositeur, 0}},
        {"deux compositeurs répondent : le premier",
         aucuneFenetre,
         {Devant{wayland("foot")}, Devant{wayland("gedit")}},
         {Choix::Lecteur::compositeur, 0}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(SourcePremierPlan::choisir(c.racine, c.compositeur), c.attendu);
    }
}

/// A GNOME-like desktop: the X server's root and one compositor reader, on a folder of desktop entries.
class SourceSurCompositeur : public testing::Test
{
protected:
    void SetUp() override
    {
        Essai::ecrire(entrees_ / "org.gnome.TextEditor.desktop",
                      "[Desktop Entry]\nName=Text Editor\nName[fr]=Éditeur de texte\n");
        // StartupWMClass is what ties the class NotesX to this entry, whose id ends in plain
        // Notes.
        Essai::ecrire(entrees_ / "org.exemple.Notes.desktop", "[Desktop Entry]\nName=Notes\nStartupWMClass=NotesX\n");
        resolveur_ =
            std::make_shared<Plateforme::ResolveurIdentite>(std::vector<std::filesystem::path>{entrees_.chemin()});
    }

    // For both arguments, std::nullopt is a reader that stays silent at the start, and Devant{} is
    // one that answers at once that no window is in front.
    void demarrer(std::optional<Devant> racineAuDemarrage, std::optional<Devant> compositeurAuDemarrage)
    {
        auto racine = std::make_unique<LecteurFactice>(std::move(racineAuDemarrage));
        auto compositeur = std::make_unique<LecteurFactice>(std::move(compositeurAuDemarrage));
        // These plain pointers are taken before ownership moves into the source. They let a test
        // speak through the readers, and are valid as long as source_ keeps them.
        racine_ = racine.get();
        compositeur_ = compositeur.get();
        std::vector<std::unique_ptr<LecteurPremierPlan>> compositeurs;
        compositeurs.push_back(std::move(compositeur));
        source_ = std::make_unique<SourcePremierPlan>(std::move(racine), std::move(compositeurs), resolveur_,
                                                      &temps_.planificateur);
        source_->demarrer([this](const Releve& releve) { recus_.push_back(releve); });
    }

    // Hands over the readings and empties the list, so an expectation covers just what was pushed
    // since the previous call. Calling it twice in a row gives an empty list the second time.
    V recus() { return std::exchange(recus_, {}); }

    // Declared ahead of source_, the clock is destroyed after it, so the scheduler pointer held by
    // the source stays valid to the end.
    Essai::TempsManuel temps_;
    Essai::DossierTemporaire entrees_;
    std::shared_ptr<Plateforme::ResolveurIdentite> resolveur_;
    LecteurFactice* racine_ = nullptr;
    LecteurFactice* compositeur_ = nullptr;
    std::unique_ptr<SourcePremierPlan> source_;
    V recus_;
};

// These names come from the entries written by SetUp, the French one where there is one, and have
// to change with them.
const FicheApp editeur("org.gnome.TextEditor", "Éditeur de texte");
const FicheApp notes("org.exemple.Notes", "Notes");

TEST_F(SourceSurCompositeur, UneFenetreWaylandDevantEstVueDesQueLeCompositeurRepond)
{
    // XWayland names no window while a Wayland one has the focus; the compositor answers a moment later.
    demarrer(Devant{}, std::nullopt);
    EXPECT_EQ(recus(), V{Releve::premierPlan(std::nullopt)}) << "dès le démarrage, ce que sait le serveur X";
    compositeur_->dire(Devant{wayland("org.gnome.TextEditor")});
    EXPECT_EQ(recus(), V{Releve::premierPlan(editeur)});

    // The X server saying again that it names no window changes nothing in front.
    racine_->dire(Devant{});
    EXPECT_EQ(recus(), V{});

    // An X11 window comes to the front: it is named as the X server names it, when the X server tells it.
    compositeur_->dire(Devant{Fenetre{true, {{}, {}, "notesx"}}});
    racine_->dire(Devant{x11("NotesX")});
    // The last reading alone is checked, which leaves open how many are pushed between the
    // compositor's word and the X server's.
    EXPECT_EQ(recus().back(), Releve::premierPlan(notes));
    // Now the X server decides, and tells every change, even to the same window.
    racine_->dire(Devant{x11("NotesX")});
    EXPECT_EQ(recus(), V{Releve::premierPlan(notes)});

    // Back to the Wayland window; then no window at all (the desktop, an overview), told once it has lasted.
    compositeur_->dire(Devant{wayland("org.gnome.TextEditor")});
    EXPECT_EQ(recus(), V{Releve::premierPlan(editeur)});
    compositeur_->dire(Devant{});
    // At nine tenths of the wait nothing is pushed; the remaining tenth completes it and one empty
    // reading comes out.
    temps_.avancer(SourcePremierPlan::attenteSansFenetre * 0.9);
    EXPECT_EQ(recus(), V{});
    // applicationActive follows what has been told, not the compositor's latest word: the editor
    // remains active during the wait.
    EXPECT_EQ(source_->applicationActive(), editeur);
    temps_.avancer(SourcePremierPlan::attenteSansFenetre * 0.1);
    EXPECT_EQ(recus(), V{Releve::premierPlan(std::nullopt)});
    EXPECT_EQ(source_->applicationActive(), std::nullopt);
}

TEST_F(SourceSurCompositeur, UnInstantSansFenetreEntreDeuxApplicationsNEstPasDit)
{
    // KWin says that no window has the focus while it hands it to an X11 window.
    demarrer(Devant{}, Devant{wayland("org.gnome.TextEditor")});
    EXPECT_EQ(recus(), V{Releve::premierPlan(editeur)});
    compositeur_->dire(Devant{});
    // The next window comes halfway through the wait, which must drop the pending "no window".
    temps_.avancer(SourcePremierPlan::attenteSansFenetre / 2);
    compositeur_->dire(Devant{Fenetre{true, {{}, {}, "notesx"}}});
    racine_->dire(Devant{x11("NotesX")});
    // Going well past the end of the first wait would reveal a timer that had been left running.
    temps_.avancer(SourcePremierPlan::attenteSansFenetre * 2);
    // Exactly one reading is expected: neither the gap nor the two reports of the same window may
    // add another.
    EXPECT_EQ(recus(), V{Releve::premierPlan(notes)});

    // Stopped while it waits: nothing is told afterwards.
    compositeur_->dire(Devant{});
    // The stop comes while the wait is pending, so it has to cancel that too, not just the
    // readers.
    source_->arreter();
    temps_.avancer(SourcePremierPlan::attenteSansFenetre * 2);
    EXPECT_EQ(recus(), V{});
}

TEST_F(SourceSurCompositeur, UnCompositeurQuiRepondAuDemarrageDecideDeLaPremiereLecture)
{
    demarrer(Devant{}, Devant{wayland("org.gnome.TextEditor")});
    // Had the X server's answer been pushed before the compositors were asked, an empty reading
    // would come first, as it does when the compositor is silent.
    EXPECT_EQ(recus(), V{Releve::premierPlan(editeur)}) << "une seule lecture, la bonne";
    EXPECT_EQ(source_->applicationActive(), editeur);
}

TEST_F(SourceSurCompositeur, SansCompositeurQuiRepondLeServeurXSeulDecideCommeSurUneSessionX11)
{
    demarrer(Devant{x11("NotesX")}, std::nullopt);
    EXPECT_EQ(recus(), V{Releve::premierPlan(notes)});
    racine_->dire(Devant{});
    // The wait also applies when the X server decides alone: its first "no window" is told once
    // the full delay has passed.
    temps_.avancer(SourcePremierPlan::attenteSansFenetre);
    // No time passes after this second report, yet a second empty reading is expected. Once the
    // absence has been told, a repeat goes out without a new wait.
    racine_->dire(Devant{});
    EXPECT_EQ(recus(), (V{Releve::premierPlan(std::nullopt), Releve::premierPlan(std::nullopt)}));
}

TEST_F(SourceSurCompositeur, ArreteeElleArreteSesLecteursEtNeDitPlusRien)
{
    demarrer(Devant{}, std::nullopt);
    source_->arreter();
    EXPECT_FALSE(racine_->demarre());
    EXPECT_FALSE(compositeur_->demarre());
    // Throws away the readings of the first run, so that the check below sees the second alone.
    recus();
    // The first reading after a restart equals the last one before the stop, and must be pushed
    // all the same: what was told earlier may not silence it.
    source_->demarrer([this](const Releve& releve) { recus_.push_back(releve); });
    EXPECT_EQ(recus(), V{Releve::premierPlan(std::nullopt)}) << "redémarrée, elle repart de zéro";
}

/// One application seen through X11 (the X server's indices), GNOME's extension and KWin's script resolves to
/// one identity.
TEST(IdentiteDesFenetres, UneApplicationVueParXWaylandOuEnWaylandNatifGardeUneSeuleIdentite)
{
    Essai::DossierTemporaire entrees;
    Essai::ecrire(entrees / "org.gnome.TextEditor.desktop",
                  "[Desktop Entry]\nName=Text Editor\nName[fr]=Éditeur de texte\n");
    Essai::ecrire(entrees / "firefox-esr.desktop", "[Desktop Entry]\nName=Firefox ESR\nStartupWMClass=Firefox-esr\n");
    Essai::ecrire(entrees / "slack.desktop", "[Desktop Entry]\nName=Slack\nStartupWMClass=Slack\n");
    // This entry has no StartupWMClass, so the short X11 class "kate" has to be matched with the
    // last part of the id.
    Essai::ecrire(entrees / "org.kde.kate.desktop", "[Desktop Entry]\nName=Kate\n");
    Plateforme::ResolveurIdentite resolveur({entrees.chemin()});
    using Indices = Plateforme::ResolveurIdentite::Indices;
    using Identite = Plateforme::ResolveurIdentite::Identite;

    struct Cas
    {
        const char* nom;
        /// What the X server shows of its X11 window: declared id, WM_CLASS instance and class.
        Indices x11;
        /// What GNOME's extension says of its Wayland window.
        Plateforme::ExtensionGnome::Fenetre gnome;
        /// What KWin's script says of it: desktop file, class, name.
        std::array<std::string, 3> kwin;
        // The expected id is the entry's file name without its extension, and the label its name,
        // in French if given.
        Identite attendue;
    };
    // In a row, the three descriptions may differ, but must resolve to the same identity. Firefox
    // shows the instance "Navigator" in X11 alone, and Kate a short class there but a full id
    // elsewhere. The last row has no entry: the declared id serves as both id and label, and
    // neither "Python3" nor "python3.11" may show through.
    const Cas cas[] = {
        {"appli GTK 4 : son id d'application",
         {"org.gnome.TextEditor", "gnome-text-editor", "Gnome-text-editor"},
         {false, "org.gnome.TextEditor", "org.gnome.TextEditor", "org.gnome.TextEditor"},
         {"org.gnome.TextEditor", "org.gnome.TextEditor", "gnome-text-editor"},
         {"org.gnome.TextEditor", "Éditeur de texte"}},
        {"StartupWMClass en X11, app id en Wayland",
         {{}, "Navigator", "firefox-esr"},
         {false, {}, "firefox-esr", "firefox-esr"},
         {"firefox-esr", "firefox-esr", "firefox-esr"},
         {"firefox-esr", "Firefox ESR"}},
        {"app id qui est la classe X11 (Electron)",
         {{}, "slack", "Slack"},
         {false, {}, "Slack", "slack"},
         {"Slack", "Slack", "slack"},
         {"slack", "Slack"}},
        {"appli Qt : classe X11 courte, app id complet",
         {{}, "kate", "kate"},
         {false, {}, "org.kde.kate", {}},
         {"org.kde.kate", "org.kde.kate", "kate"},
         {"org.kde.kate", "Kate"}},
        {"sans entrée, un id déclaré partout",
         {"org.exemple.Sans", "python3", "Python3"},
         {false, "org.exemple.Sans", "org.exemple.Sans", "org.exemple.Sans"},
         {"org.exemple.Sans", "org.exemple.Sans", "python3.11"},
         {"org.exemple.Sans", "org.exemple.Sans"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(resolveur.resoudre(c.x11), c.attendue) << "X11";
        // indices() puts the extension's fields, class before instance, into the order the
        // resolver takes.
        EXPECT_EQ(resolveur.resoudre(c.gnome.indices()), c.attendue) << "GNOME";
        // The two flags say that there is a window and that it is not an X11 one. The result is
        // optional, so it is checked before being read.
        const auto kwin = LecteurScriptKWin::fenetreDecrite(true, false, c.kwin[0], c.kwin[1], c.kwin[2]);
        ASSERT_TRUE(kwin);
        EXPECT_EQ(resolveur.resoudre(kwin->indices), c.attendue) << "KDE";
    }
}

// --- Our own windows ---

constexpr pid_t pidPropre = 4242;
// Namespace-scope objects of one file are initialised in order of appearance, so this string must
// stay above the constants built from it.
const std::string idDistrayante = "org.exemple.Distrayante";
/// Our notebook: an X11 window of our process (XWayland on a Wayland desktop).
const FenetreVue carnet{"Zidedevovozez", true, pidPropre};

/// A desktop's readers, fake, in a source over `pidPropre` that an observer on the manual scheduler analyses.
class FenetresPropres : public testing::Test
{
protected:
    void SetUp() override
    {
        Essai::ecrire(entrees_ / "org.exemple.Distrayante.desktop", "[Desktop Entry]\nName=Distrayante\n");
        Essai::ecrire(entrees_ / "org.gnome.TextEditor.desktop",
                      "[Desktop Entry]\nName=Text Editor\nName[fr]=Éditeur de texte\n");
        resolveur_ =
            std::make_shared<Plateforme::ResolveurIdentite>(std::vector<std::filesystem::path>{entrees_.chemin()});
    }

    // Can be called again within a test. The clock is not reset, so a new desktop starts at
    // whatever time the previous one reached.
    void demarrer(Bureau bureau)
    {
        bureau_ = std::make_unique<BureauSimule>(bureau, resolveur_, temps_.planificateur, pidPropre);
        observateur_ = std::make_unique<Observateur>(Reglages({idDistrayante}, 3, 2, 120, 120, 300, true, {}),
                                                     std::vector<std::shared_ptr<SourceDeSignaux>>{bureau_->source()},
                                                     temps_.planificateur, temps_.horloge);
        // Connected before the observer starts, so that events raised by the start itself are
        // kept.
        connexion_ = observateur_->quandEvenement.connecter([this](const Evenement& e) { evenements_.push_back(e); });
        observateur_->demarrer();
    }

    void devant(const FenetreVue& fenetre) { bureau_->devant(fenetre); }
    const std::shared_ptr<SourcePremierPlan>& source() const { return bureau_->source(); }

    Essai::DossierTemporaire entrees_;
    std::shared_ptr<Plateforme::ResolveurIdentite> resolveur_;
    Essai::TempsManuel temps_;
    // The order of these members matters: the observer is destroyed before the desktop whose
    // source it uses, and both go before the clock.
    std::unique_ptr<BureauSimule> bureau_;
    std::unique_ptr<Observateur> observateur_;
    std::vector<Evenement> evenements_;
    Fondation::Connexion connexion_;
};

const FicheApp distrayante(idDistrayante, "Distrayante");
const FicheApp editeurTexte("org.gnome.TextEditor", "Éditeur de texte");
const FenetreVue fenetreDistrayante{idDistrayante};
const FenetreVue fenetreEditeur{"org.gnome.TextEditor"};

TEST_F(FenetresPropres, NotreFenetreDevantLaisseLApplicationDAvantAuPremierPlanSurChaqueBureau)
{
    struct Etape
    {
        // Counted from the start of the case. Times must not decrease, since the differences
        // between them are what advances the clock.
        double t;
        // The address identifies the step: the loop compares it with that of carnet, so a copy of
        // the notebook's window would not be recognised.
        const FenetreVue* fenetre;
    };
    struct Cas
    {
        const char* nom;
        std::vector<Etape> etapes;
        /// The observer's events once the steps are over, and the application in front meanwhile and at the end.
        std::vector<Evenement> attendus;
        // Compared at the steps that show the notebook, and at no others.
        std::optional<FicheApp> devantPendantLeCarnet;
        std::optional<FicheApp> devantALaFin;
    };
    // In the second case the listed application comes at 0, the notebook at 10 and the editor at
    // 15. The return carries 15, so the 5 s under the notebook count as spent in the listed
    // application. In the first case, the 4 s under the notebook give neither a return nor a
    // second distraction. In the third, nothing was in front before the notebook, so nothing is
    // reported while it is there.
    const Cas cas[] = {
        {"app listée, notre carnet, l'app listée : un seul décrochage, sans retour",
         {{0, &fenetreDistrayante}, {10, &carnet}, {14, &fenetreDistrayante}},
         {Evenement::distraction(distrayante)},
         distrayante,
         distrayante},
        {"app listée, notre carnet, un éditeur : le retour compte depuis l'éditeur",
         {{0, &fenetreDistrayante}, {10, &carnet}, {15, &fenetreEditeur}},
         {Evenement::distraction(distrayante), Evenement::retourAuTravail(15)},
         distrayante,
         editeurTexte},
        {"notre carnet avant tout : aucune application devant, puis l'app listée",
         {{0, &carnet}, {5, &fenetreDistrayante}},
         {Evenement::distraction(distrayante)},
         std::nullopt,
         distrayante},
    };
    for (const auto& [bureau, nomBureau] : Essai::tousLesBureaux()) {
        for (const auto& c : cas) {
            SCOPED_TRACE(std::string(nomBureau) + " : " + c.nom);
            // The observer goes first because it uses the desktop's source. The events are cleared
            // last, so that nothing from the previous case is left in the list.
            observateur_.reset();
            bureau_.reset();
            evenements_.clear();
            demarrer(bureau);
            double maintenant = 0;
            for (const auto& etape : c.etapes) {
                // Time moves before the window changes, so the change happens at exactly t: steps
                // at 0, 10 and 14 advance the clock by 0, 10 and 4.
                temps_.avancer(etape.t - maintenant);
                maintenant = etape.t;
                devant(*etape.fenetre);
                if (etape.fenetre == &carnet) {
                    EXPECT_EQ(source()->applicationActive(), c.devantPendantLeCarnet);
                    // The observer has to agree with its source, or its decisions would rest on
                    // another application than the one reported.
                    EXPECT_EQ(observateur_->etat().appAuPremierPlan, c.devantPendantLeCarnet);
                }
            }
            // Leaves time for delayed events to come out, so that an unexpected one would make the
            // comparison below fail.
            temps_.avancer(30);
            EXPECT_EQ(evenements_, c.attendus);
            EXPECT_EQ(source()->applicationActive(), c.devantALaFin);
            observateur_->arreter();
        }
    }
}

/// Without a process named, nothing is ours: a window of an unknown process (0) in front changes the application
/// in front as any other.
TEST(FenetresPropresRegle, SeuleUneFenetreDeNotreProcessusEstLaNotre)
{
    // The class looks like ours, but the process is what decides: the same window is refused
    // further down when our process is given as 0.
    const Lecture notre = Devant{Fenetre{true, {{}, "Zidedevovozez", "Zidedevovozez"}, pidPropre}};
    const Lecture autre = Devant{Fenetre{true, {{}, "Notes", "Notes"}, pidPropre + 1}};
    const Lecture inconnu = Devant{Fenetre{true, {{}, "Notes", "Notes"}, 0}};
    const Lecture wayland = Devant{Fenetre{false, {{}, "foot", "foot"}, 77}};
    const Lecture aucune = Devant{};
    const Lecture rien;
    struct Cas
    {
        const char* nom;
        Lecture racine;
        std::vector<Lecture> compositeur;
        bool attendu;
    };
    // The compositor's window is looked at first. If it is ours, the answer is yes even before the
    // X server names it. If it is an X11 window of another process, the root can still make it
    // ours. If it is a Wayland window, the root's is ignored, as it may be out of date.
    const Cas cas[] = {
        {"session X11, la nôtre", notre, {}, true},
        {"session X11, une autre", autre, {}, false},
        {"processus inconnu", inconnu, {}, false},
        {"aucune fenêtre", aucune, {}, false},
        {"le compositeur nomme la nôtre, le serveur X pas encore", aucune, {notre}, true},
        {"le compositeur nomme une fenêtre X11 autre, le serveur X encore la nôtre", notre, {autre}, true},
        {"le compositeur nomme une fenêtre Wayland, le serveur X encore la nôtre", notre, {wayland}, false},
        {"le compositeur n'a pas répondu, le serveur X la nomme", notre, {rien}, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(SourcePremierPlan::fenetrePropreDevant(c.racine, c.compositeur, pidPropre), c.attendu);
        // With 0 as our own process nothing may match, not even the window whose process is
        // unknown, although both numbers are then equal.
        EXPECT_FALSE(SourcePremierPlan::fenetrePropreDevant(c.racine, c.compositeur, 0));
    }
}

} // namespace
