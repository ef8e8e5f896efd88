/*
 * Runs the X11 window list against a real X server and window manager, with client windows made
 * over a separate connection. The fixture starts the server, connects both sides and writes the
 * desktop entries before it builds the object under test. Tests open windows through `ouvrir`,
 * which returns once the window manager lists them, then compare the applications found with the
 * entries, or read `WM_STATE` back through `etat` to see what iconifying did. The last test needs
 * no server.
 */
#include "Plateforme/FenetresX11.hpp"

#include "Plateforme/support/BureauX11DeTest.hpp"
#include "Signaux/Sources/SourcePremierPlan.hpp"
#include "Signaux/Sources/support/FenetresDeTest.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"

#include <cstring>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using Identite = Plateforme::ResolveurIdentite::Identite;
using namespace Plateforme;
using Essai::FenetresDeTest;
using ::testing::UnorderedElementsAre;

namespace Plateforme {
// GoogleTest finds this by argument-dependent lookup, so it has to be in the namespace of the type
// it prints. Failures then show the name and identifier.
void PrintTo(const ResolveurIdentite::Identite& identite, std::ostream* flux)
{
    *flux << identite.nom << " (" << identite.identifiant << ")";
}
} // namespace Plateforme

namespace {

// These match the entries written in `SetUp`: the identifier is the file name without ".desktop",
// and the name is the French one where there is one, so "Navigateur Web" and not "Web Browser".
const Identite navigateur{"org.exemple.Navigateur", "Navigateur Web"};
const Identite notes{"org.exemple.Notes", "Notes"};
const Identite dessin{"org.exemple.Dessin", "Dessin"};

/// A private X server with a real window manager, client windows made by another connection, and a folder of
/// desktop entries for the one resolver.
class FenetresX11Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Essai::assurerApplicationQt();
        std::string erreur;
        bureau_ = Essai::BureauX11DeTest::demarrer(erreur);
        if (!bureau_) GTEST_SKIP() << erreur;
        clients_ = std::make_unique<FenetresDeTest>(bureau_->affichage());
        ASSERT_TRUE(clients_->estConnecte());
        x11_ = ConnexionX11::ouvrir(bureau_->affichage());
        ASSERT_TRUE(x11_);

        // `StartupWMClass` is what ties windows of class "NavigateurX" to this entry, as the file
        // name does not resemble the class. The other two entries have no such key and must be
        // found by other clues.
        Essai::ecrire(entrees_ / "org.exemple.Navigateur.desktop", "[Desktop Entry]\nType=Application\n"
                                                                   "Name=Web Browser\nName[fr]=Navigateur Web\n"
                                                                   "StartupWMClass=NavigateurX\n");
        Essai::ecrire(entrees_ / "org.exemple.Notes.desktop", "[Desktop Entry]\nName=Notes\n");
        Essai::ecrire(entrees_ / "org.exemple.Dessin.desktop", "[Desktop Entry]\nName=Drawing\nName[fr]=Dessin\n");
        resolveur_ = std::make_shared<ResolveurIdentite>(std::vector<std::filesystem::path>{entrees_.chemin()});
        fenetres_ = std::make_unique<FenetresX11>(x11_, resolveur_);
    }

    /// Makes a client window and waits until the window manager manages it (it then lists it).
    xcb_window_t ouvrir(const FenetresDeTest::Description& description, const FenetresDeTest::Nature& nature = {})
    {
        const auto fenetre = clients_->creer(description, nature);
        // `EXPECT` and not `ASSERT`, because an `ASSERT` cannot be used in a function that returns
        // a value. After a timeout the test goes on with a window that is not managed.
        EXPECT_TRUE(Essai::attendreQue([&] {
            const auto liste = x11_->propriete(x11_->racine(), x11_->atome("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
            // The property is raw bytes, four per window: 12 bytes are read at offsets 0, 4 and 8.
            // The bound also skips an incomplete last entry, and a missing property counts as "not
            // yet".
            for (std::size_t i = 0; liste && i + 4 <= liste->size(); i += 4)
                if (std::memcmp(liste->data() + i, &fenetre, 4) == 0) return true;
            return false;
        })) << "fenêtre jamais gérée par le gestionnaire de fenêtres : "
            << description.classe << " " << nature.type;
        return fenetre;
    }

    /// The window's state as the window manager wrote it in `WM_STATE` (1 normal, 3 iconic; 0 when absent).
    std::uint32_t etat(xcb_window_t fenetre)
    {
        // The property's type is the atom `WM_STATE` itself, and its first 32-bit value is the
        // state. Fewer than four bytes leave the result at 0.
        const auto valeur = x11_->propriete(fenetre, x11_->atome("WM_STATE"), x11_->atome("WM_STATE"));
        std::uint32_t etat = 0;
        if (valeur && valeur->size() >= 4) std::memcpy(&etat, valeur->data(), 4);
        return etat;
    }

    Essai::DossierTemporaire entrees_;
    // Declared before the connections, so destroyed after them: the server outlives its clients
    // and the object under test.
    std::unique_ptr<Essai::BureauX11DeTest> bureau_;
    std::unique_ptr<FenetresDeTest> clients_;
    std::shared_ptr<ConnexionX11> x11_;
    std::shared_ptr<ResolveurIdentite> resolveur_;
    std::unique_ptr<FenetresX11> fenetres_;
};

// Of eight windows, three applications remain. The two browser windows merge into one and the
// dialog still counts as a window of its application; the palette, dock, desktop and unidentified
// windows are left out.
TEST_F(FenetresX11Test, ListeChaqueApplicationAFenetresUneFoisSansDocksNiBureauNiFenetresHorsBarre)
{
    ouvrir({"navigateur", "NavigateurX", {}, {}});
    ouvrir({"navigateur", "NavigateurX", {}, {}});
    ouvrir({"notes", "Notes", "org.exemple.Notes", {}});
    ouvrir({"dessin", "Dessin", {}, {}}, {"_NET_WM_WINDOW_TYPE_DIALOG", {}});
    ouvrir({"palette", "Palette", {}, {}}, {{}, {"_NET_WM_STATE_SKIP_TASKBAR"}});
    ouvrir({"barre", "Barre", {}, {}}, {"_NET_WM_WINDOW_TYPE_DOCK", {}});
    ouvrir({"fond", "Fond", {}, {}}, {"_NET_WM_WINDOW_TYPE_DESKTOP", {}});
    // A window that says nothing of its application.
    ouvrir({});

    EXPECT_THAT(fenetres_->applicationsOuvertes(), UnorderedElementsAre(navigateur, notes, dessin));
}

TEST_F(FenetresX11Test, UneApplicationListeeEstCelleQueLaSourceDuPremierPlanNommeQuandElleVientDevant)
{
    if (!Essai::programmeDisponible("xdotool"))
        GTEST_SKIP() << "xdotool est introuvable : rien pour activer une fenêtre";
    // The third window matches no desktop entry, yet is expected in the list, so applications
    // known only by their class are compared too.
    const std::vector<xcb_window_t> ouvertes{ouvrir({"navigateur", "NavigateurX", {}, {}}),
                                             ouvrir({"notes", "Notes", "org.exemple.Notes", {}}),
                                             ouvrir({"Inconnue", "Inconnue", {}, {}})};
    const auto applications = fenetres_->applicationsOuvertes();
    ASSERT_EQ(applications.size(), 3u);

    // Shares the connection and the resolver with the list, so a difference in naming can only
    // come from how each one reads the window's clues.
    Signaux::SourcePremierPlan premierPlan(x11_, resolveur_);
    for (const auto fenetre : ouvertes) {
        ASSERT_TRUE(Essai::executer({"xdotool", "windowactivate", "--sync", std::to_string(fenetre)},
                                    {{"DISPLAY", bureau_->affichage()}}));
        // On a busy machine the window manager can still be settling the focus when xdotool returns (the active
        // window read as none at once): the source is read once the window asked for is the one in front.
        decltype(premierPlan.applicationActive()) devant;
        const bool passeeDevant = Essai::attendreQue([&] {
            // Assigned on each poll, so the value compared below is the one read when the wait
            // succeeded.
            devant = premierPlan.applicationActive();
            return devant && x11_->fenetreActive() == fenetre;
        });
        ASSERT_TRUE(passeeDevant) << "la fenêtre " << fenetre << " n'est jamais passée devant";
        SCOPED_TRACE(devant->identifiant);
        EXPECT_TRUE(std::any_of(applications.begin(), applications.end(), [&](const Identite& application) {
            return application.identifiant == devant->identifiant && application.nom == devant->nom;
        }));
    }
}

// The third browser window asks to stay off the taskbar. That would keep it out of the list, but
// it must still be iconified with its application, hence a count of 3.
TEST_F(FenetresX11Test, IconifieToutesLesFenetresDeLApplicationEtCellesLaSeulement)
{
    const std::vector<xcb_window_t> duNavigateur{
        ouvrir({"navigateur", "NavigateurX", {}, {}}), ouvrir({"navigateur", "NavigateurX", {}, {}}),
        ouvrir({"navigateur", "NavigateurX", {}, {}}, {{}, {"_NET_WM_STATE_SKIP_TASKBAR"}})};
    const auto autre = ouvrir({"notes", "Notes", "org.exemple.Notes", {}});
    // All start in state 1 (normal), so a later 3 (iconic) shows a change made by the call.
    for (const auto fenetre : duNavigateur)
        ASSERT_EQ(etat(fenetre), 1u);

    EXPECT_EQ(fenetres_->iconifier(navigateur.identifiant), 3u);
    // The count comes back before the window manager has necessarily acted, so each state is
    // polled.
    for (const auto fenetre : duNavigateur)
        EXPECT_TRUE(Essai::attendreQue([&] { return etat(fenetre) == 3; })) << "fenêtre " << fenetre;
    EXPECT_EQ(etat(autre), 1u);

    EXPECT_EQ(fenetres_->iconifier("org.exemple.Absente"), 0u);
    // An empty identifier must match nothing, not even windows whose application is unknown.
    EXPECT_EQ(fenetres_->iconifier(""), 0u);
}

// With a null connection the object stays usable and reports nothing: an empty list and a count of
// 0.
TEST(FenetresX11SansServeur, NAucuneFenetre)
{
    FenetresX11 fenetres(nullptr, std::make_shared<ResolveurIdentite>(std::vector<std::filesystem::path>{}));
    EXPECT_TRUE(fenetres.applicationsOuvertes().empty());
    EXPECT_EQ(fenetres.iconifier("org.exemple.Notes"), 0u);
}

} // namespace
