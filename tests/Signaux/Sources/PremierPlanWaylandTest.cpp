// The frontmost-application source on a Wayland desktop, on fake readers: which reader decides, what is pushed,
// and one identity for one application whichever way its window is seen.

#include "Plateforme/ExtensionGnome.hpp"
#include "Signaux/Sources/LecteurScriptKWin.hpp"
#include "Signaux/Sources/SourcePremierPlan.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"
#include "commun/DossierTemporaire.hpp"

#include <array>
#include <gtest/gtest.h>

using namespace Signaux;

namespace {

using Devant = LecteurPremierPlan::Devant;
using Fenetre = LecteurPremierPlan::Fenetre;
using Choix = SourcePremierPlan::Choix;
using Lecture = SourcePremierPlan::Lecture;
using V = std::vector<Releve>;

/// A reader the test speaks for.
class LecteurFactice final : public LecteurPremierPlan
{
public:
    explicit LecteurFactice(std::optional<Devant> auDemarrage = std::nullopt) : auDemarrage_(std::move(auDemarrage)) {}

    void demarrer(Rappel rappel) override
    {
        rappel_ = std::move(rappel);
        if (auDemarrage_) rappel_(*auDemarrage_);
    }
    void arreter() override { rappel_ = nullptr; }
    void dire(const Devant& devant)
    {
        ASSERT_TRUE(rappel_) << "lecteur arrêté";
        rappel_(devant);
    }
    bool demarre() const { return static_cast<bool>(rappel_); }

private:
    std::optional<Devant> auDemarrage_;
    Rappel rappel_;
};

Fenetre x11(std::string classe)
{
    return {true, {{}, {}, std::move(classe)}};
}

Fenetre wayland(std::string appId)
{
    return {false, {{}, {}, std::move(appId)}};
}

TEST(ChoixDuLecteur, LePremierCompositeurQuiRepondDecideSaufPourUneFenetreX11QueLeServeurXNomme)
{
    const Lecture rien;
    const Lecture aucuneFenetre = Devant{};
    struct Cas
    {
        const char* nom;
        Lecture racine;
        std::vector<Lecture> compositeur;
        Choix attendu;
    };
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
        Essai::ecrire(entrees_ / "org.exemple.Notes.desktop", "[Desktop Entry]\nName=Notes\nStartupWMClass=NotesX\n");
        resolveur_ =
            std::make_shared<Plateforme::ResolveurIdentite>(std::vector<std::filesystem::path>{entrees_.chemin()});
    }

    void demarrer(std::optional<Devant> racineAuDemarrage, std::optional<Devant> compositeurAuDemarrage)
    {
        auto racine = std::make_unique<LecteurFactice>(std::move(racineAuDemarrage));
        auto compositeur = std::make_unique<LecteurFactice>(std::move(compositeurAuDemarrage));
        racine_ = racine.get();
        compositeur_ = compositeur.get();
        std::vector<std::unique_ptr<LecteurPremierPlan>> compositeurs;
        compositeurs.push_back(std::move(compositeur));
        source_ = std::make_unique<SourcePremierPlan>(std::move(racine), std::move(compositeurs), resolveur_);
        source_->demarrer([this](const Releve& releve) { recus_.push_back(releve); });
    }

    V recus() { return std::exchange(recus_, {}); }

    Essai::DossierTemporaire entrees_;
    std::shared_ptr<Plateforme::ResolveurIdentite> resolveur_;
    LecteurFactice* racine_ = nullptr;
    LecteurFactice* compositeur_ = nullptr;
    std::unique_ptr<SourcePremierPlan> source_;
    V recus_;
};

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
    EXPECT_EQ(recus().back(), Releve::premierPlan(notes));
    // Now the X server decides, and tells every change, even to the same window.
    racine_->dire(Devant{x11("NotesX")});
    EXPECT_EQ(recus(), V{Releve::premierPlan(notes)});

    // Back to the Wayland window; then no window at all (the desktop, an overview).
    compositeur_->dire(Devant{wayland("org.gnome.TextEditor")});
    EXPECT_EQ(recus(), V{Releve::premierPlan(editeur)});
    compositeur_->dire(Devant{});
    EXPECT_EQ(recus(), V{Releve::premierPlan(std::nullopt)});
    EXPECT_EQ(source_->applicationActive(), std::nullopt);
}

TEST_F(SourceSurCompositeur, UnCompositeurQuiRepondAuDemarrageDecideDeLaPremiereLecture)
{
    demarrer(Devant{}, Devant{wayland("org.gnome.TextEditor")});
    EXPECT_EQ(recus(), V{Releve::premierPlan(editeur)}) << "une seule lecture, la bonne";
    EXPECT_EQ(source_->applicationActive(), editeur);
}

TEST_F(SourceSurCompositeur, SansCompositeurQuiRepondLeServeurXSeulDecideCommeSurUneSessionX11)
{
    demarrer(Devant{x11("NotesX")}, std::nullopt);
    EXPECT_EQ(recus(), V{Releve::premierPlan(notes)});
    racine_->dire(Devant{});
    racine_->dire(Devant{});
    EXPECT_EQ(recus(), (V{Releve::premierPlan(std::nullopt), Releve::premierPlan(std::nullopt)}));
}

TEST_F(SourceSurCompositeur, ArreteeElleArreteSesLecteursEtNeDitPlusRien)
{
    demarrer(Devant{}, std::nullopt);
    source_->arreter();
    EXPECT_FALSE(racine_->demarre());
    EXPECT_FALSE(compositeur_->demarre());
    recus();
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
        Identite attendue;
    };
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
        EXPECT_EQ(resolveur.resoudre(c.gnome.indices()), c.attendue) << "GNOME";
        const auto kwin = LecteurScriptKWin::fenetreDecrite(true, false, c.kwin[0], c.kwin[1], c.kwin[2]);
        ASSERT_TRUE(kwin);
        EXPECT_EQ(resolveur.resoudre(kwin->indices), c.attendue) << "KDE";
    }
}

} // namespace
