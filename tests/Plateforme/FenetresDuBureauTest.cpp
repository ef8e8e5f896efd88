// The applications with windows on a Wayland desktop: the X server's and the compositor's, named alike; the
// compositor's lists from GNOME Shell's extension and KWin's script, played on a private bus.

#include "Plateforme/FenetresDuBureau.hpp"

#include "Fondation/PlanificateurManuel.hpp"
#include "Signaux/Sources/support/BureauDeTest.hpp"
#include "Signaux/Sources/support/EspionDBus.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"
#include "commun/DossierTemporaire.hpp"

#include <gtest/gtest.h>

using namespace Plateforme;
using Identite = ResolveurIdentite::Identite;
using Indices = ResolveurIdentite::Indices;

namespace {

// Stands in for the X server's side with a fixed list. `iconifier` notes the identifier and always
// returns 1, so a test can tell both that the request was passed on and that the count came back.
class FenetresX11Factices final : public FenetresApplications
{
public:
    explicit FenetresX11Factices(std::vector<Identite> ouvertes) : ouvertes_(std::move(ouvertes)) {}
    std::vector<Identite> applicationsOuvertes() override { return ouvertes_; }
    std::size_t iconifier(const std::string& identifiant) override
    {
        iconifiees.push_back(identifiant);
        return 1;
    }
    std::vector<std::string> iconifiees;

private:
    std::vector<Identite> ouvertes_;
};

// Stands in for one compositor reader with a fixed answer; an empty vector plays a reader that has
// nothing to say.
class ListeFactice final : public ListeFenetresWayland
{
public:
    explicit ListeFactice(std::vector<Indices> fenetres) : fenetres_(std::move(fenetres)) {}
    std::vector<Indices> fenetresWayland() override { return fenetres_; }

private:
    std::vector<Indices> fenetres_;
};

// Checks the merge on five inputs: X gives the browser and xterm, the compositor gives the editor,
// the browser again and a window with no clue at all. Three remain, X's first in their order: the
// second browser is a duplicate by identity, and the nameless window resolves to nothing that can
// be listed.
TEST(FenetresDuBureau, LesApplicationsDuServeurXPuisCellesDuCompositeurChacuneUneFoisSousLeMemeNom)
{
    Essai::DossierTemporaire entrees;
    Essai::ecrire(entrees / "org.gnome.TextEditor.desktop", "[Desktop Entry]\nName=Text Editor\nName[fr]=Éditeur\n");
    Essai::ecrire(entrees / "firefox-esr.desktop", "[Desktop Entry]\nName=Firefox ESR\nStartupWMClass=Firefox-esr\n");
    // The resolver is given only the temporary folder, so the expected names come from the two
    // entries written above. "xterm" has no entry here; its name comes ready-made from the X side.
    auto resolveur = std::make_shared<ResolveurIdentite>(std::vector<std::filesystem::path>{entrees.chemin()});

    auto x11 = std::make_unique<FenetresX11Factices>(
        std::vector<Identite>{{"firefox-esr", "Firefox ESR"}, {"xterm", "xterm"}});
    // Taken before the move below, since `x11` is null afterwards. It stays usable as long as
    // `fenetres` owns the object.
    auto* x11Vu = x11.get();
    std::vector<std::unique_ptr<ListeFenetresWayland>> compositeur;
    // GNOME's answer: a native text editor, the browser again (one window on XWayland, one native), nameless.
    compositeur.push_back(std::make_unique<ListeFactice>(std::vector<Indices>{
        {"org.gnome.TextEditor", "org.gnome.TextEditor", "org.gnome.TextEditor"},
        {{}, "firefox-esr", "firefox-esr"},
        {{}, {}, {}},
    }));
    // A second compositor reader that does not answer (KWin on GNOME).
    compositeur.push_back(std::make_unique<ListeFactice>(std::vector<Indices>{}));
    FenetresDuBureau fenetres(std::move(x11), std::move(compositeur), resolveur);

    EXPECT_EQ(fenetres.applicationsOuvertes(),
              (std::vector<Identite>{
                  {"firefox-esr", "Firefox ESR"}, {"xterm", "xterm"}, {"org.gnome.TextEditor", "Éditeur"}}));
    EXPECT_EQ(fenetres.iconifier("xterm"), 1u);
    EXPECT_EQ(x11Vu->iconifiees, std::vector<std::string>{"xterm"});
}

// Each row of the script's JSON is a flag, true for an X11 window, then three strings. In the
// first case the X11 row is dropped and the other gives an empty first clue, then
// "org.gnome.TextEditor" twice: the last string, "gnome-text-editor", is not kept when the desktop
// file is known.
TEST(ListeFenetresKWin, LaListeDuScriptDonneSesFenetresWaylandDecritesCommeLeScriptDuPremierPlan)
{
    struct Cas
    {
        const char* nom;
        const char* json;
        // `nullopt` means the text could not be read as a list of such rows; an empty vector means
        // it was read and holds no Wayland window. One bad row is enough to refuse the whole text.
        std::optional<std::vector<Indices>> attendue;
    };
    const Cas cas[] = {
        {"une X11 (laissée au serveur X), une Wayland",
         R"([[true, "org.exemple.Notes", "notes", "notes"], [false, "org.gnome.TextEditor", "org.gnome.TextEditor", "gnome-text-editor"]])",
         std::vector<Indices>{{{}, "org.gnome.TextEditor", "org.gnome.TextEditor"}}},
        {"aucune fenêtre", "[]", std::vector<Indices>{}},
        {"sans fichier de bureau : le nom", R"([[false, "", "foot", "foot"]])",
         std::vector<Indices>{{{}, "foot", "foot"}}},
        {"pas du JSON", "[[false", std::nullopt},
        {"un champ de moins", R"([[false, "a", "b"]])", std::nullopt},
        {"un type inattendu", R"([[0, "a", "b", "c"]])", std::nullopt},
        {"pas une liste", R"({"fenetres": []})", std::nullopt},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(ListeFenetresKWin::lireListe(c.json), c.attendue);
    }
}

/// The compositors' lists on a private bus.
class ListesSurLeBus : public Essai::BureauDeTest
{
protected:
    void SetUp() override { demarrerBus(QStringLiteral("listes-fenetres")); }

    // The readers' waits run on this hand-driven clock, so a test passes them with `avancer` and
    // does not sleep through them.
    Fondation::PlanificateurManuel planificateur_;
};

// `fenetresWayland()` gives what is known at that moment, so the test turns the event loop between
// looks and polls until the answer has arrived. Of the two windows declared, XTerm is flagged as
// X11 and must not appear.
TEST_F(ListesSurLeBus, GnomeLesDitParSonExtensionSansJamaisAttendre)
{
    ASSERT_TRUE(bureau_->offrirShellGnome(false));
    ListeFenetresGnome liste(connexion_, planificateur_);
    Essai::tourner(0.2);
    EXPECT_TRUE(liste.fenetresWayland().empty()) << "pas d'extension";

    ASSERT_TRUE(bureau_->activerExtensionGnome());
    bureau_->definirFenetresGnome({{false, QStringLiteral("org.gnome.TextEditor"),
                                    QStringLiteral("org.gnome.TextEditor"), QStringLiteral("org.gnome.TextEditor")},
                                   {true, {}, QStringLiteral("XTerm"), QStringLiteral("xterm")}});
    // A window opened has the focus: the extension tells it, and the list is asked again.
    bureau_->changerFenetreGnome(Essai::BureauFactice::FenetreGnome{false, QStringLiteral("org.gnome.TextEditor"),
                                                                    QStringLiteral("org.gnome.TextEditor"),
                                                                    QStringLiteral("org.gnome.TextEditor")});
    const std::vector<Indices> attendue{{"org.gnome.TextEditor", "org.gnome.TextEditor", "org.gnome.TextEditor"}};
    EXPECT_TRUE(Essai::attendreQue([&] { return liste.fenetresWayland() == attendue; }))
        << "les fenêtres X11 sont au serveur X";
}

TEST_F(ListesSurLeBus, SansExtensionLesRegardsNeRedemandentPasAvantLAttente)
{
    std::string erreur;
    // The spy watches the bus for method calls on the extension's interface, so requests are
    // counted even though no shell is there to receive them.
    auto espion = Essai::EspionDBus::demarrer(
        bus_->adresse(), {"type='method_call',interface='org.zidedevovozez.FenetreActive'"}, erreur);
    if (!espion) GTEST_SKIP() << erreur;
    const auto appels = [&] { return espion->appels(connexion_, "Applications"); };
    ListeFenetresGnome liste(connexion_, planificateur_);
    // Looked at on every turn, as a user opening the menu again and again would.
    const auto regarder = [&](double secondes) { Essai::tourner(secondes, [&] { liste.fenetresWayland(); }); };
    regarder(0.3);
    EXPECT_EQ(appels(), 1) << "no shell: asked once";
    // Two clocks are at play: `regarder` spends real time turning the event loop, while the wait
    // before asking again passes only here. Hence many looks in 0.3 s make one request, and those
    // after the 5 s step make just one more.
    planificateur_.avancer(5);
    regarder(0.2);
    EXPECT_EQ(appels(), 2) << "then after the wait";

    // The shell starts, its extension enabled: asked at once.
    ASSERT_TRUE(bureau_->offrirShellGnome(true));
    bureau_->definirFenetresGnome({{false, {}, QStringLiteral("foot"), QStringLiteral("foot")}});
    EXPECT_TRUE(Essai::attendreQue([&] { return !liste.fenetresWayland().empty(); }));
    EXPECT_EQ(liste.fenetresWayland(), (std::vector<Indices>{{{}, "foot", "foot"}}));
}

// Follows the three states of `scriptAccepte()`: no value before KWin answers, false once it
// refuses or leaves, true once it takes the script. An empty optional is not equal to false, so
// the polls below wait for a real answer and cannot pass on silence.
TEST_F(ListesSurLeBus, KWinQuiRefuseLeScriptLeDitPuisLePrendQuandIlRedemarre)
{
    ASSERT_TRUE(bureau_->offrirKWin());
    // The fake KWin gives this as the script's number, and a negative one counts as a refusal. It
    // is set to 7 before the restart, so that the script loaded again then gets the new answer.
    bureau_->idScriptKWin = -1;
    ListeFenetresKWin liste(connexion_, planificateur_,
                            std::filesystem::path(ZDZ_SOURCE_DIR) / "resources/kwin/fenetres.js");
    EXPECT_EQ(liste.scriptAccepte()(), std::nullopt) << "not answered yet";
    ASSERT_TRUE(Essai::attendreQue([&] { return liste.scriptAccepte()() == false; }));
    bureau_->idScriptKWin = 7;
    ASSERT_TRUE(bureau_->redemarrerKWin());
    EXPECT_TRUE(Essai::attendreQue([&] { return liste.scriptAccepte()() == true; }));
    // KWin quits: the script went with it.
    ASSERT_TRUE(bureau_->retirer(QStringLiteral("org.kde.KWin")));
    EXPECT_TRUE(Essai::attendreQue([&] { return liste.scriptAccepte()() == false; }));
}

TEST_F(ListesSurLeBus, KWinLesDitParSonScriptAChaqueChangement)
{
    ASSERT_TRUE(bureau_->offrirKWin());
    ListeFenetresKWin liste(connexion_, planificateur_,
                            std::filesystem::path(ZDZ_SOURCE_DIR) / "resources/kwin/fenetres.js");
    std::string nom;
    // Waits until the fake KWin holds a script with some text, and keeps its name: the calls below
    // are made on behalf of that script.
    ASSERT_TRUE(Essai::attendreQue([&] {
        for (const auto& [script, texte] : bureau_->scriptsKWin())
            if (!texte.empty()) nom = script;
        return !nom.empty();
    }));
    // A loaded script is not yet a list: nothing is known until it makes its first `Fenetres`
    // call.
    EXPECT_TRUE(liste.fenetresWayland().empty());
    ASSERT_TRUE(bureau_->appelerDepuisKWin(nom, QStringLiteral("Fenetres"),
                                           {QStringLiteral(R"([[false, "foot", "foot", "foot"]])")}));
    ASSERT_TRUE(Essai::attendreQue([&] { return !liste.fenetresWayland().empty(); }));
    EXPECT_EQ(liste.fenetresWayland(), (std::vector<Indices>{{{}, "foot", "foot"}}));
    // A list that cannot be read leaves the last one.
    ASSERT_TRUE(bureau_->appelerDepuisKWin(nom, QStringLiteral("Fenetres"), {QStringLiteral("[[")}));
    // The expected outcome is that nothing changes, which cannot be polled for; the loop is turned
    // for a moment so that the bad list is handled before the check.
    Essai::tourner(0.1);
    EXPECT_EQ(liste.fenetresWayland().size(), 1u);
}

} // namespace
