// The real application on a private X server with a window manager, a private session bus and a throw-away home,
// used as a person would: an intention typed in its window, a thought noted behind Ctrl+Alt+P on another workspace,
// a second launch, then SIGTERM, under Openbox and under Xfce's xfwm4; the companion window as the way back to the
// panel where there is no tray, above the other windows and under their menus; the tray item's click by the same
// rule, and none in notch mode; the main window back where it was at each showing, with and without a compositor;
// no floating window in the taskbar; the do-not-disturb shortcuts put in place and run with the real shipped
// scripts.

#include "Plateforme/support/ApplicationSurBureau.hpp"
#include "Plateforme/support/BureauX11DeTest.hpp"
#include "Plateforme/support/ClavierDeTest.hpp"
#include "Signaux/Sources/support/FenetresDeTest.hpp"
#include "Signaux/Sources/support/Processus.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"
#include "commun/DossierTemporaire.hpp"
#include "commun/MaisonDuProgramme.hpp"
#include "commun/Patienter.hpp"
#include "commun/Texte.hpp"
#include "e2e/support/ServiceFactice.hpp"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

namespace {

/// X keysyms of the keys the test presses.
constexpr xcb_keysym_t controleGauche = 0xffe3;
constexpr xcb_keysym_t altGauche = 0xffe9;
constexpr xcb_keysym_t lettreP = 0x0070;

using Gestionnaire = Essai::BureauX11DeTest::Gestionnaire;

struct ApplicationTest : testing::Test
{
    void SetUp() override
    {
        std::string erreur;
        if (!Essai::programmeDisponible("xdotool")) GTEST_SKIP() << "xdotool est introuvable";
        bureau = Essai::BureauX11DeTest::demarrer(erreur, ecran(), gestionnaire());
        if (!bureau) GTEST_SKIP() << erreur;
        // The desktop's own session bus where it has one (its settings are read there), as in a real session.
        std::string adresse = bureau->bus();
        if (adresse.empty()) {
            bus = Essai::BusDeTest::demarrer(erreur);
            if (!bus) GTEST_SKIP() << erreur;
            adresse = bus->adresse();
        }
        environnement = Essai::environnementApplication(maison.chemin(), bureau->affichage(), adresse);
    }
    /// The window manager of the test's desktop.
    virtual Gestionnaire gestionnaire() const { return Gestionnaire::openbox; }
    /// The size of its screen, "LxH".
    virtual std::string ecran() const { return "640x480"; }

    /// The folders of the application's home, as its environment names them.
    Essai::DossiersPersonnels dossiers() const { return Essai::DossiersPersonnels::dans(maison.chemin()); }
    std::filesystem::path journal() const { return dossiers().donnees / "Zidedevovozez"; }
    std::filesystem::path reglages() const { return dossiers().configuration / "Zidedevovozez"; }
    /// Writes the settings file the application reads at launch.
    void ecrireReglages(const std::string& json) const
    {
        std::filesystem::create_directories(reglages());
        std::ofstream(reglages() / "preferences.json") << json;
    }
    std::filesystem::path enCours() const { return journal() / "seance-en-cours.json"; }

    /// Runs xdotool on the test's display; true when it succeeded.
    bool xdotool(std::vector<std::string> arguments, double secondes = 5)
    {
        return Essai::xdotool(bureau->affichage(), std::move(arguments), secondes);
    }
    /// The number xdotool prints for `question` about the workspaces ("get_num_desktops": how many there are,
    /// "get_desktop": the current one); 0 when it prints none.
    int bureaux(const std::string& question)
    {
        Essai::Processus xdotool({"xdotool", question}, {{"DISPLAY", bureau->affichage()}});
        const auto ligne = xdotool.lireLigne(5);
        return ligne ? std::stoi(*ligne) : 0;
    }
    /// The X id of the window of that exact name mapped now, as xdotool gives it.
    std::optional<std::string> fenetre(const std::string& nom)
    {
        Essai::Processus recherche({"xdotool", "search", "--onlyvisible", "--name", "^" + nom + "$"},
                                   {{"DISPLAY", bureau->affichage()}});
        return recherche.lireLigne(5);
    }
    /// Whether a window of that exact name is mapped now.
    bool fenetreVisible(const std::string& nom) { return fenetre(nom).has_value(); }
    /// The X id of the window that has the keyboard's focus (the X server's, whatever the manager says).
    std::optional<std::string> fenetreAuClavier() { return Essai::fenetreAuClavier(bureau->affichage()); }
    /// The X id of the window with the keyboard, as xdotool gives it.
    std::optional<std::string> fenetreActive()
    {
        Essai::Processus xdotool({"xdotool", "getactivewindow"}, {{"DISPLAY", bureau->affichage()}});
        return xdotool.lireLigne(5);
    }
    /// Where the content of a window stands on the screen and its size, as the X server has them.
    struct Cadre
    {
        int x = 0, y = 0, largeur = 0, hauteur = 0;
        /// No window manager takes it in (override-redirect): a pour's overlay, a tool tip, a menu.
        bool horsGestionnaire = false;
    };
    /// The frame of the window `id`; none when it cannot be read (the window is gone).
    std::optional<Cadre> cadre(const std::string& id)
    {
        Essai::Processus xwininfo({"xwininfo", "-id", id}, {{"DISPLAY", bureau->affichage()}});
        std::map<std::string, int> valeurs;
        bool horsGestionnaire = false;
        const std::regex champ(R"(^\s*(Absolute upper-left X|Absolute upper-left Y|Width|Height):\s+(-?\d+))");
        std::smatch trouve;
        while (const auto ligne = xwininfo.lireLigne(5)) {
            if (std::regex_search(*ligne, trouve, champ)) valeurs[trouve[1]] = std::stoi(trouve[2]);
            if (ligne->find("Override Redirect State: yes") != std::string::npos) horsGestionnaire = true;
        }
        if (valeurs.size() != 4) return std::nullopt;
        return Cadre{valeurs["Absolute upper-left X"], valeurs["Absolute upper-left Y"], valeurs["Width"],
                     valeurs["Height"], horsGestionnaire};
    }
    /// The states the window manager keeps for the window `id` (`_NET_WM_STATE`).
    std::vector<std::string> etats(const std::string& id)
    {
        Essai::FenetresDeTest lecteur(bureau->affichage());
        return lecteur.atomes(static_cast<xcb_window_t>(std::stoul(id)), "_NET_WM_STATE");
    }
    /// Whether the window `id` is out of the taskbar and the pager.
    bool horsDesListes(const std::string& id)
    {
        const auto liste = etats(id);
        const auto a = [&](const char* etat) { return std::find(liste.begin(), liste.end(), etat) != liste.end(); };
        return a("_NET_WM_STATE_SKIP_TASKBAR") && a("_NET_WM_STATE_SKIP_PAGER");
    }

    /// The companion window (the application's mapped window of the mascot's size), once it shows.
    std::optional<xcb_window_t> compagnon()
    {
        Essai::Processus recherche({"xdotool", "search", "--onlyvisible", "--class", "^Zidedevovozez$"},
                                   {{"DISPLAY", bureau->affichage()}});
        std::vector<std::string> fenetres;
        while (const auto ligne = recherche.lireLigne(2))
            fenetres.push_back(*ligne);
        for (const auto& fenetre : fenetres) {
            Essai::Processus geometrie({"xdotool", "getwindowgeometry", "--shell", fenetre},
                                       {{"DISPLAY", bureau->affichage()}});
            std::string lignes;
            while (const auto ligne = geometrie.lireLigne(2))
                lignes += *ligne + "\n";
            if (lignes.find("WIDTH=170\nHEIGHT=140\n") != std::string::npos)
                return static_cast<xcb_window_t>(std::stoul(fenetre));
        }
        return std::nullopt;
    }

    /// Starts the application with `arguments` through a shell that says its process number (in `application`),
    /// then its exit status ("statut N") once it has ended; what it writes on standard error goes to
    /// `sortieErreur()`.
    std::unique_ptr<Essai::Processus> demarrer(const std::vector<std::string>& arguments, pid_t& application)
    {
        std::vector<std::string> ligne{"sh", "-c", "\"$0\" \"$@\" & p=$!; echo $p; wait $p; echo \"statut $?\"",
                                       ZDZ_APPLICATION};
        ligne.insert(ligne.end(), arguments.begin(), arguments.end());
        auto coquille = std::make_unique<Essai::Processus>(ligne, environnement, sortieErreur());
        const auto pid = coquille->lireLigne(5);
        EXPECT_TRUE(pid) << "the shell did not start the application";
        application = pid ? std::stoi(*pid) : -1;
        return coquille;
    }
    /// Starts the application and waits for its window, which opens at launch (window mode: a desktop without a
    /// notch).
    std::unique_ptr<Essai::Processus> lancer(pid_t& application)
    {
        auto coquille = demarrer({}, application);
        EXPECT_TRUE(Essai::patienter([&] { return fenetreVisible("Zidedevovozez"); }, Essai::limiteDemarrage))
            << Essai::lireTexte(sortieErreur());
        return coquille;
    }
    /// A later launch with `arguments`, which hands its message to the running instance and leaves: its status
    /// line, or nothing when it is still there after `Essai::limiteDemarrage` seconds.
    std::optional<std::string> relancer(const std::vector<std::string>& arguments)
    {
        pid_t relance = -1;
        return demarrer(arguments, relance)->lireLigne(Essai::limiteDemarrage);
    }
    std::string sortieErreur() const { return (maison / "application.log").string(); }

    /// Starts a session as a person would: the intention typed in the window, then Return.
    void commencer(const std::string& intention)
    {
        ASSERT_TRUE(xdotool({"search", "--onlyvisible", "--name", "^Zidedevovozez$", "windowactivate", "--sync"}));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_TRUE(xdotool({"type", "--delay", "15", intention}));
        ASSERT_TRUE(xdotool({"key", "Return"}));
    }

    /// The rule of the tray's click and of the companion's, asked by `basculer`: the panel `panneau`, in front, goes;
    /// hidden, it comes back in front; covered by another application's window that has the keyboard, it comes to
    /// the front, every time, and then goes. `couvrirPuisBasculer` gives that window (its X id) the keyboard and
    /// asks. Ends with the panel in front, the other window gone.
    void verifierLaBascule(const std::optional<std::string>& panneau, const std::function<bool()>& basculer,
                           const std::function<bool(const std::string&)>& couvrirPuisBasculer)
    {
        ASSERT_TRUE(basculer());
        EXPECT_TRUE(Essai::patienter([&] { return !fenetreVisible("Zidedevovozez"); }, 10)) << "in front, it goes";
        ASSERT_TRUE(basculer());
        EXPECT_TRUE(Essai::patienter([&] { return fenetreActive() == panneau; }, 10)) << "hidden, it comes back";

        Essai::FenetresDeTest autres(bureau->affichage());
        ASSERT_TRUE(autres.estConnecte());
        const std::string idAutre = std::to_string(autres.creer({"notes", "Notes", {}, {}}));
        ASSERT_TRUE(xdotool({"windowsize", "--sync", idAutre, "640", "480"}));
        ASSERT_TRUE(xdotool({"windowmove", "--sync", idAutre, "0", "0"}));
        for (int fois = 0; fois < 3; ++fois) {
            SCOPED_TRACE(fois);
            ASSERT_TRUE(couvrirPuisBasculer(idAutre));
            EXPECT_TRUE(Essai::patienter([&] { return fenetreActive() == panneau; }, 10))
                << "the covered panel comes to the front, not " << fenetreActive().value_or("(no window)");
            EXPECT_TRUE(fenetreVisible("Zidedevovozez"));
        }
        ASSERT_TRUE(basculer());
        EXPECT_TRUE(Essai::patienter([&] { return !fenetreVisible("Zidedevovozez"); }, 10)) << "in front, it goes";
        ASSERT_TRUE(basculer());
        EXPECT_TRUE(Essai::patienter([&] { return fenetreActive() == panneau; }, 10));
        autres.detruire(static_cast<xcb_window_t>(std::stoul(idAutre)));
    }

    /// Starts the desktop's tray, played on the test's session bus: a StatusNotifierWatcher with a host that shows
    /// the items. Skips the test where the fake cannot run.
    void demarrerBarre()
    {
        if (!Essai::ServiceFactice::disponible())
            GTEST_SKIP() << "python3-dbus ou python3-gi est introuvable : pas de barre factice";
        barre = std::make_unique<Essai::ServiceFactice>(environnement["DBUS_SESSION_BUS_ADDRESS"],
                                                        std::vector<std::string>{"barre"}, maison / "barre.txt",
                                                        Essai::ServiceFactice::Options{});
        ASSERT_TRUE(barre->estPret()) << Essai::lireTexte(maison / "barre.txt.erreurs");
    }
    /// The bus name of the item the application registered with the tray, once it is there.
    std::optional<std::string> element()
    {
        Essai::Processus lecture({"dbus-send", "--session", "--print-reply", "--dest=org.kde.StatusNotifierWatcher",
                                  "/StatusNotifierWatcher", "org.freedesktop.DBus.Properties.Get",
                                  "string:org.kde.StatusNotifierWatcher", "string:RegisteredStatusNotifierItems"},
                                 environnement);
        const std::regex nom(R"re(string "([^"/@]+))re");
        std::smatch trouve;
        std::optional<std::string> resultat;
        while (const auto ligne = lecture.lireLigne(5))
            if (std::regex_search(*ligne, trouve, nom)) resultat = trouve[1];
        return resultat;
    }
    /// Waits for the application's item in the tray; its bus name.
    std::optional<std::string> attendreElement()
    {
        std::optional<std::string> trouve;
        EXPECT_TRUE(Essai::patienter(
            [&] {
                trouve = element();
                return trouve.has_value();
            },
            20))
            << "the item never registered with the tray\n"
            << Essai::lireTexte(sortieErreur());
        return trouve;
    }
    /// The application launched with the tray there.
    struct AvecLaBarre
    {
        std::unique_ptr<Essai::Processus> coquille;
        pid_t pid = -1;
        /// The X id of its main window.
        std::optional<std::string> panneau;
        /// The bus name of its item.
        std::string element;
    };
    /// Launches the application (see `lancer`); returns once its item is in the tray and its main window in front.
    void lancerAvecLaBarre(AvecLaBarre& application)
    {
        application.coquille = lancer(application.pid);
        ASSERT_GT(application.pid, 0);
        application.panneau = fenetre("Zidedevovozez");
        ASSERT_TRUE(application.panneau);
        const auto element = attendreElement();
        ASSERT_TRUE(element);
        application.element = *element;
        ASSERT_TRUE(Essai::patienter([&] { return fenetreActive() == application.panneau; }, 10))
            << "the panel opens in front";
    }
    /// The item's activation, as the tray asks for it when the item is clicked; true once the call was answered.
    bool activer(const std::string& element)
    {
        return Essai::executer({"dbus-send", "--session", "--print-reply", "--dest=" + element, "/StatusNotifierItem",
                                "org.kde.StatusNotifierItem.Activate", "int32:0", "int32:0"},
                               environnement, 10);
    }

    std::unique_ptr<Essai::BureauX11DeTest> bureau;
    std::unique_ptr<Essai::BusDeTest> bus;
    Essai::DossierTemporaire maison;
    std::map<std::string, std::string> environnement;
    /// The desktop's tray, once `demarrerBarre` has started it.
    std::unique_ptr<Essai::ServiceFactice> barre;
};

/// The same, on each window manager: where a floating window ends up is theirs to decide.
struct ApplicationSurGestionnaireTest : ApplicationTest, testing::WithParamInterface<Gestionnaire>
{
    Gestionnaire gestionnaire() const override { return GetParam(); }
};

/// On an Xfce desktop: xfwm4 and Xfce's settings daemon on the session bus.
struct ApplicationSurXfceTest : ApplicationTest
{
    Gestionnaire gestionnaire() const override { return Gestionnaire::xfwm4; }
};

/// Whether a compositor blends the windows of the display `affichage` (it owns the `_NET_WM_CM_S0` selection).
bool compositeurActif(const std::string& affichage)
{
    xcb_connection_t* connexion = xcb_connect(affichage.c_str(), nullptr);
    bool actif = false;
    if (xcb_connection_has_error(connexion) == 0) {
        const std::string nom = "_NET_WM_CM_S0";
        auto* atome = xcb_intern_atom_reply(
            connexion, xcb_intern_atom(connexion, 0, static_cast<std::uint16_t>(nom.size()), nom.c_str()), nullptr);
        if (atome != nullptr) {
            auto* proprietaire =
                xcb_get_selection_owner_reply(connexion, xcb_get_selection_owner(connexion, atome->atom), nullptr);
            actif = proprietaire != nullptr && proprietaire->owner != XCB_WINDOW_NONE;
            std::free(proprietaire);
        }
        std::free(atome);
    }
    xcb_disconnect(connexion);
    return actif;
}

/// A desktop of a size where the main window can be moved around, on a window manager with a compositor (picom
/// beside Openbox, xfwm4's own) or without one: the panel pours into the companion only where a compositor blends
/// the pour.
struct PlaceDuPanneauTest : ApplicationTest, testing::WithParamInterface<std::pair<Gestionnaire, bool>>
{
    Gestionnaire gestionnaire() const override { return GetParam().first; }
    std::string ecran() const override { return "1280x800"; }
    void SetUp() override
    {
        ApplicationTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (!Essai::programmeDisponible("xwininfo")) GTEST_SKIP() << "xwininfo est introuvable (paquet x11-utils)";
        demarrerBarre();
        if (IsSkipped() || HasFatalFailure() || !GetParam().second) return;
        if (!Essai::programmeDisponible("picom"))
            GTEST_SKIP() << "picom est introuvable : pas d'essai avec un compositeur";
        compositeur = std::make_unique<Essai::Processus>(
            std::vector<std::string>{"picom", "--backend", "xrender", "--config", "/dev/null"},
            std::map<std::string, std::string>{{"DISPLAY", bureau->affichage()}});
        ASSERT_TRUE(Essai::patienter([&] { return compositeurActif(bureau->affichage()); }, 10))
            << "picom n'a pas pris la composition de l'écran";
    }
    std::unique_ptr<Essai::Processus> compositeur;
};

/// With the desktop's tray, on each window manager.
struct BarreTest : ApplicationTest, testing::WithParamInterface<Gestionnaire>
{
    Gestionnaire gestionnaire() const override { return GetParam(); }
    void SetUp() override
    {
        ApplicationTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        demarrerBarre();
    }
};

} // namespace

namespace Essai {
/// Names the window manager in the tests' listing.
void PrintTo(BureauX11DeTest::Gestionnaire gestionnaire, std::ostream* sortie)
{
    *sortie << (gestionnaire == BureauX11DeTest::Gestionnaire::openbox ? "openbox" : "xfwm4");
}
} // namespace Essai

INSTANTIATE_TEST_SUITE_P(Gestionnaires, ApplicationSurGestionnaireTest,
                         testing::Values(Gestionnaire::openbox, Gestionnaire::xfwm4), [](const auto& parametre) {
                             return parametre.param == Gestionnaire::openbox ? "openbox" : "xfwm4";
                         });
INSTANTIATE_TEST_SUITE_P(Gestionnaires, BarreTest, testing::Values(Gestionnaire::openbox, Gestionnaire::xfwm4),
                         [](const auto& parametre) {
                             return parametre.param == Gestionnaire::openbox ? "openbox" : "xfwm4";
                         });
INSTANTIATE_TEST_SUITE_P(Bureaux, PlaceDuPanneauTest,
                         testing::Values(std::pair{Gestionnaire::openbox, false},
                                         std::pair{Gestionnaire::openbox, true}, std::pair{Gestionnaire::xfwm4, false}),
                         [](const auto& parametre) {
                             if (parametre.param.first == Gestionnaire::xfwm4) return "xfwm4";
                             return parametre.param.second ? "openbox_picom" : "openbox";
                         });

TEST_P(ApplicationSurGestionnaireTest, UneSeanceUnePenseeUnSecondLancementPuisSIGTERM)
{
    pid_t application = -1;
    const auto coquille = lancer(application);
    ASSERT_GT(application, 0);
    ASSERT_NO_FATAL_FAILURE(commencer("Relire le chapitre"));
    ASSERT_TRUE(Essai::patienter([&] { return std::filesystem::exists(enCours()); }, 5)) << "the session started";
    EXPECT_NE(Essai::lireTexte(enCours()).find("Relire le chapitre"), std::string::npos);
    // The user's thoughts are the user's alone.
    EXPECT_EQ(std::filesystem::status(journal()).permissions(), std::filesystem::perms::owner_all);
    EXPECT_EQ(std::filesystem::status(enCours()).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // The notebook opens on whichever workspace the user is: on the second one where there are several.
    if (bureaux("get_num_desktops") > 1) {
        ASSERT_TRUE(xdotool({"set_desktop", "1"}));
        // The manager switches at its own pace and moves the keyboard as it does: a notebook opened before that
        // would lose it, and close.
        ASSERT_TRUE(Essai::patienter([&] { return bureaux("get_desktop") == 1; }, 5))
            << "the window manager did not go to the second workspace";
        // It says so before it is done: on a busy machine, xfwm4 gives the keyboard away later still. Left to
        // settle, as a person's hand needs longer than that to reach the hot key: on one window for a second.
        EXPECT_TRUE(Essai::patienter(
            [&] {
                const auto avant = fenetreAuClavier();
                std::this_thread::sleep_for(std::chrono::seconds(1));
                return fenetreAuClavier() == avant;
            },
            10))
            << "the keyboard kept moving after the switch";
    }

    // The global hot key, pressed through XTest as on the keyboard.
    Essai::ClavierDeTest clavier(bureau->affichage());
    ASSERT_TRUE(clavier.estPret());
    clavier.taper({clavier.touche(controleGauche), clavier.touche(altGauche), clavier.touche(lettreP)});
    clavier.synchroniser();
    ASSERT_TRUE(Essai::patienter([&] { return fenetreVisible("Carnet"); }, 5)) << Essai::lireTexte(sortieErreur());
    // Asked of the window itself: xprop's search by name walks every window and dies of one that goes meanwhile.
    const auto carnet = fenetre("Carnet");
    ASSERT_TRUE(carnet) << "the notebook went before it could be looked at, the keyboard with "
                        << fenetreAuClavier().value_or("(none)") << "\n"
                        << Essai::lireTexte(sortieErreur());
    std::optional<std::string> bureauDuCarnet;
    EXPECT_TRUE(Essai::patienter(
        [&] {
            Essai::Processus xprop({"xprop", "-id", *carnet, "_NET_WM_DESKTOP"}, {{"DISPLAY", bureau->affichage()}});
            bureauDuCarnet = xprop.lireLigne(5);
            return bureauDuCarnet == "_NET_WM_DESKTOP(CARDINAL) = 4294967295";
        },
        5))
        << "on every workspace, not " << bureauDuCarnet.value_or("(nothing from xprop)");
    EXPECT_TRUE(Essai::patienter([&] { return horsDesListes(*carnet); }, 5))
        << "no task of the taskbar or the pager: " << testing::PrintToString(etats(*carnet));
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the field takes the keyboard 0.05 s later
    ASSERT_TRUE(xdotool({"type", "--delay", "15", "  Appeler Marc  "}));
    ASSERT_TRUE(xdotool({"key", "Return"}));
    ASSERT_TRUE(
        Essai::patienter([&] { return Essai::lireTexte(enCours()).find("\"Appeler Marc\"") != std::string::npos; }, 5))
        << "the running file holds the thought, trimmed";
    EXPECT_TRUE(Essai::patienter([&] { return !fenetreVisible("Carnet"); }, 2)) << "the notebook went away";

    // Where no key can be grabbed, a launch with --carnet opens it in the running instance.
    EXPECT_EQ(relancer({"--carnet"}), "statut 0") << "hands over and exits 0: " << Essai::lireTexte(sortieErreur());
    ASSERT_TRUE(Essai::patienter([&] { return fenetreVisible("Carnet"); }, 5));
    // Shown again, still no task: a manager erases the states of a window it lets go.
    if (const auto rouvert = fenetre("Carnet")) {
        EXPECT_TRUE(Essai::patienter([&] { return horsDesListes(*rouvert); }, 5))
            << "reopened: " << testing::PrintToString(etats(*rouvert));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(xdotool({"key", "Escape"}));
    EXPECT_TRUE(Essai::patienter([&] { return !fenetreVisible("Carnet"); }, 2)) << "Escape closes it";

    // The main window went into the notch at the start; a second launch hands over and brings it back.
    ASSERT_TRUE(Essai::patienter([&] { return !fenetreVisible("Zidedevovozez"); }, 3));
    EXPECT_EQ(relancer({}), "statut 0") << "a second launch exits 0: " << Essai::lireTexte(sortieErreur());
    EXPECT_TRUE(Essai::patienter([&] { return fenetreVisible("Zidedevovozez"); }, 3)) << "and brings the panel up";

    // SIGTERM: the session is ended and recorded (a false start: the thought joins the day's loose ones).
    // Nothing is asked of the user: the application ends on its own (the wait only bounds a hang).
    ASSERT_EQ(::kill(application, SIGTERM), 0);
    const auto statut = coquille->lireLigne(10);
    ASSERT_TRUE(statut) << "the application did not end";
    EXPECT_EQ(*statut, "statut 0") << Essai::lireTexte(sortieErreur());
    EXPECT_FALSE(std::filesystem::exists(enCours())) << "no running file remains";
    std::string jours;
    for (const auto& entree : std::filesystem::directory_iterator(journal() / "journees"))
        jours += Essai::lireTexte(entree.path());
    EXPECT_NE(jours.find("\"Appeler Marc\""), std::string::npos) << "the day holds the thought";
}

TEST_F(ApplicationTest, CtrlQSansSeanceQuitteAussitot)
{
    Essai::Processus coquille({"sh", "-c", "\"$0\"; echo \"statut $?\"", ZDZ_APPLICATION}, environnement,
                              sortieErreur());
    ASSERT_TRUE(Essai::patienter([&] { return fenetreVisible("Zidedevovozez"); }, Essai::limiteDemarrage))
        << Essai::lireTexte(sortieErreur());
    ASSERT_TRUE(xdotool({"search", "--onlyvisible", "--name", "^Zidedevovozez$", "windowactivate", "--sync"}));
    // Without a session nothing is asked before quitting: the application ends with no answer given to it (the
    // wait only bounds a hang, which a question left open would be).
    ASSERT_TRUE(xdotool({"key", "ctrl+q"}));
    const auto statut = coquille.lireLigne(10);
    ASSERT_TRUE(statut) << "the application did not end";
    EXPECT_EQ(*statut, "statut 0");
    EXPECT_FALSE(std::filesystem::exists(enCours()));
}

TEST_P(ApplicationSurGestionnaireTest, LeCompagnonResteAuDessusDesFenetresEtSousLesMenus)
{
    // The companion shown outside sessions, at the screen's top left (in points from the bottom left: 480 - 140).
    ecrireReglages(R"({"mascotteToujours": true, "cadre compagnon": [0, 340, 170, 140]})");
    // Another application's menu, open over the companion's place before the companion shows, as the tray's menu
    // may be when a session starts.
    Essai::FenetresDeTest autres(bureau->affichage());
    ASSERT_TRUE(autres.estConnecte());
    const xcb_window_t menuAvant = autres.creerMenu(20, 30, 200, 90);
    pid_t application = -1;
    const auto coquille = lancer(application);
    std::optional<xcb_window_t> compagnon;
    ASSERT_TRUE(Essai::patienter(
        [&] {
            compagnon = this->compagnon();
            return compagnon.has_value();
        },
        5))
        << "the companion never showed";
    // Another application's window in front over the companion's place, the keyboard in it; then a menu of it.
    const xcb_window_t autre = autres.creer({"notes", "Notes", {}, {}});
    const std::string idAutre = std::to_string(autre);
    ASSERT_TRUE(xdotool({"windowmove", "--sync", idAutre, "0", "0"}));
    ASSERT_TRUE(xdotool({"windowactivate", "--sync", idAutre}));
    const xcb_window_t menuApres = autres.creerMenu(40, 50, 200, 90);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    const auto pile = autres.pile();
    const auto rang = [&](xcb_window_t fenetre) {
        const auto trouvee = std::find(pile.begin(), pile.end(), autres.surLaRacine(fenetre));
        EXPECT_NE(trouvee, pile.end()) << "window " << fenetre << " is not on the screen";
        return trouvee - pile.begin();
    };
    const auto panneau = fenetre("Zidedevovozez");
    ASSERT_TRUE(panneau) << "the main window opens at launch";
    EXPECT_GT(rang(*compagnon), rang(autre)) << "above the window in front";
    EXPECT_GT(rang(*compagnon), rang(static_cast<xcb_window_t>(std::stoul(*panneau)))) << "above the main window";
    EXPECT_GT(rang(menuAvant), rang(*compagnon)) << "under the menu open before it showed";
    EXPECT_GT(rang(menuApres), rang(*compagnon)) << "under the menu opened after it";

    // No taskbar entry, on every workspace, and the keyboard left where it is.
    const auto etats = autres.atomes(*compagnon, "_NET_WM_STATE");
    EXPECT_TRUE(std::find(etats.begin(), etats.end(), "_NET_WM_STATE_SKIP_TASKBAR") != etats.end())
        << testing::PrintToString(etats);
    EXPECT_EQ(autres.cardinal(*compagnon, "_NET_WM_DESKTOP"), 0xFFFFFFFFu);
    EXPECT_EQ(fenetreActive(), idAutre);
    ::kill(application, SIGTERM);
    EXPECT_EQ(coquille->lireLigne(5), "statut 0");
}

TEST_P(ApplicationSurGestionnaireTest, SansBarreLeCompagnonRameneLePanneauEtSonMenuTientLesCommandes)
{
    // The companion shown outside sessions, at the screen's top left (its place in the settings is in points from
    // the bottom left: 480 - 140 = 340).
    ecrireReglages(R"({"mascotteToujours": true, "cadre compagnon": [0, 340, 170, 140]})");
    Essai::Processus coquille({"sh", "-c", "\"$0\"; echo \"statut $?\"", ZDZ_APPLICATION}, environnement,
                              sortieErreur());
    ASSERT_TRUE(Essai::patienter([&] { return fenetreVisible("Zidedevovozez"); }, Essai::limiteDemarrage))
        << Essai::lireTexte(sortieErreur());
    const auto panneau = fenetre("Zidedevovozez");
    ASSERT_TRUE(panneau);
    // The companion shows in the same turn as the panel, which takes the keyboard once the manager has mapped it.
    ASSERT_TRUE(Essai::patienter([&] { return compagnon().has_value() && fenetreActive() == panneau; }, 10))
        << "the panel opens in front";
    // On the mascot. Covered, the click is made as the keyboard leaves the panel: in one xdotool call, as a busy
    // machine has the application read the keyboard's going and the click in the same turn.
    ASSERT_NO_FATAL_FAILURE(verifierLaBascule(
        panneau,
        [&] {
            return xdotool({"mousemove", "85", "70", "click", "1"});
        },
        [&](const std::string& autre) {
            return xdotool({"windowactivate", "--sync", autre, "mousemove", "85", "70", "click", "1"});
        }));

    // A drag moves the companion and leaves the panel as it was; the new place is kept.
    ASSERT_TRUE(xdotool({"mousemove", "85", "70", "mousedown", "1"}));
    for (int x = 95; x <= 185; x += 15)
        ASSERT_TRUE(xdotool({"mousemove", std::to_string(x), "70"}));
    ASSERT_TRUE(xdotool({"mouseup", "1"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(fenetreVisible("Zidedevovozez")) << "a drag is no click";
    ASSERT_TRUE(xdotool({"mousemove", "185", "70", "click", "1"}));
    EXPECT_TRUE(Essai::patienter([&] { return !fenetreVisible("Zidedevovozez"); }, 10))
        << "the companion is where it was dragged";

    // Its context menu holds the main window's commands: the last one quits.
    const auto fenetresVisibles = [&] {
        Essai::Processus recherche({"xdotool", "search", "--onlyvisible", "--class", "^Zidedevovozez$"},
                                   {{"DISPLAY", bureau->affichage()}});
        int n = 0;
        while (recherche.lireLigne(2))
            ++n;
        return n;
    };
    const int avantLeMenu = fenetresVisibles();
    ASSERT_TRUE(xdotool({"mousemove", "185", "70", "click", "3"}));
    ASSERT_TRUE(Essai::patienter([&] { return fenetresVisibles() > avantLeMenu; }, 10)) << "the menu never opened";
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // it takes the keyboard as it shows
    ASSERT_TRUE(xdotool({"key", "Up", "Return"}));
    const auto statut = coquille.lireLigne(10);
    ASSERT_TRUE(statut) << "the menu's last command did not quit";
    EXPECT_EQ(*statut, "statut 0") << Essai::lireTexte(sortieErreur());
    const std::string reglagesEcrits = Essai::lireTexte(reglages() / "preferences.json");
    EXPECT_TRUE(std::regex_search(reglagesEcrits, std::regex(R"("cadre compagnon"\s*:\s*\[\s*100(\.0)?\s*,\s*340)")))
        << reglagesEcrits;
}

TEST_F(ApplicationTest, CouperLesNotificationsPoseLesRaccourcisLivresEtLesLanceDesLaPremiereSeance)
{
    // GNOME's notification banners, kept by the real gsettings in a key file of the throw-away home.
    if (!Essai::programmeDisponible("gsettings")) GTEST_SKIP() << "gsettings est introuvable (paquet libglib2.0-bin)";
    environnement["GSETTINGS_BACKEND"] = "keyfile";
    // No other desktop than GNOME's settings: the scripts look for Plasma by the session's name.
    environnement["XDG_CURRENT_DESKTOP"] = "";
    environnement["KDE_FULL_SESSION"] = "";
    const auto banniere = [&]() -> std::string {
        Essai::Processus lecture({"gsettings", "get", "org.gnome.desktop.notifications", "show-banners"},
                                 environnement);
        return lecture.lireLigne(5).value_or("?");
    };
    if (banniere() != "true") GTEST_SKIP() << "le schéma org.gnome.desktop.notifications est absent";

    // The option on, and a folder that is not empty: one shortcut of the user's own, which stays.
    ecrireReglages(R"({"couperNotifications": true})");
    const auto raccourcis = reglages() / "raccourcis";
    std::filesystem::create_directories(raccourcis);
    std::ofstream(raccourcis / "Mon raccourci") << "#!/bin/sh\n";
    pid_t application = -1;
    const auto coquille = lancer(application);
    ASSERT_GT(application, 0);
    ASSERT_NO_FATAL_FAILURE(commencer("Relire le chapitre"));

    // The session's start puts the shipped shortcuts in place and runs the first: the banners go.
    EXPECT_TRUE(Essai::patienter([&] { return banniere() == "false"; }, 8)) << Essai::lireTexte(sortieErreur());
    for (const char* nom : {"Zidedevovozez début", "Zidedevovozez fin"})
        EXPECT_EQ(Essai::lireTexte(raccourcis / nom),
                  Essai::lireTexte(std::filesystem::path(ZDZ_SOURCE_DIR) / "resources/raccourcis" / nom))
            << nom;
    EXPECT_EQ(Essai::lireTexte(raccourcis / "Mon raccourci"), "#!/bin/sh\n");

    // Its end runs the second: the banners come back.
    ASSERT_EQ(::kill(application, SIGTERM), 0);
    const auto statut = coquille->lireLigne(5);
    ASSERT_TRUE(statut);
    EXPECT_EQ(*statut, "statut 0");
    EXPECT_TRUE(Essai::patienter([&] { return banniere() == "true"; }, 8));
}

TEST_F(ApplicationSurXfceTest, CouperLesNotificationsMetXfceEnNePasDerangerLeTempsDeLaSeance)
{
    // xfce4-notifyd's do-not-disturb, kept by the desktop's real settings daemon; never set before, as on a new
    // account. Nothing of GNOME's settings is touched outside the process.
    environnement["XDG_CURRENT_DESKTOP"] = "XFCE";
    environnement["GSETTINGS_BACKEND"] = "memory";
    const auto nePasDeranger = [&]() -> std::string {
        Essai::Processus lecture({"xfconf-query", "-c", "xfce4-notifyd", "-p", "/do-not-disturb"}, environnement);
        return lecture.lireLigne(5).value_or("absent");
    };
    ASSERT_EQ(nePasDeranger(), "absent");
    ecrireReglages(R"({"couperNotifications": true})");
    pid_t application = -1;
    const auto coquille = lancer(application);
    ASSERT_GT(application, 0);
    ASSERT_NO_FATAL_FAILURE(commencer("Relire le chapitre"));
    EXPECT_TRUE(Essai::patienter([&] { return nePasDeranger() == "true"; }, 8)) << Essai::lireTexte(sortieErreur());

    ASSERT_EQ(::kill(application, SIGTERM), 0);
    const auto statut = coquille->lireLigne(5);
    ASSERT_TRUE(statut);
    EXPECT_EQ(*statut, "statut 0");
    EXPECT_TRUE(Essai::patienter([&] { return nePasDeranger() == "false"; }, 8)) << "back as it was: off";
}

TEST_F(ApplicationTest, AuLancementLesTemporairesAbandonnesPartentEtLaLimiteDeFichiersMonte)
{
    namespace fs = std::filesystem;
    // What writes killed in their middle left long ago; and what is not ours, or is being written now.
    const auto ecrire = [](const fs::path& chemin, std::optional<fs::file_time_type> date) {
        fs::create_directories(chemin.parent_path());
        std::ofstream(chemin) << "{";
        if (date) fs::last_write_time(chemin, *date);
    };
    const auto vieux = fs::file_time_type::clock::now() - std::chrono::minutes(10);
    const struct
    {
        const char* variable; // the variable of the application's environment that names the file's folder
        fs::path fichier;
    } abandonnes[] = {
        {"XDG_DATA_HOME", journal() / ".seance-en-cours.json.0123456789abcdef.tmp"},
        {"XDG_DATA_HOME", journal() / "journees" / ".2026-12-07.json.fedcba9876543210.tmp"},
        {"XDG_CONFIG_HOME", reglages() / ".preferences.json.00000000000000ff.tmp"},
        {"XDG_CACHE_HOME", dossiers().cache / "Zidedevovozez/.apparence.json.0000000000000abc.tmp"},
    };
    const std::vector<fs::path> gardes{journal() / ".seance-en-cours.json.aaaaaaaaaaaaaaaa.tmp",
                                       journal() / "notes.tmp"};
    for (const auto& a : abandonnes)
        ecrire(a.fichier, vieux);
    ecrire(gardes[0], std::nullopt);
    ecrire(gardes[1], vieux);

    // Started under a low soft limit on open files.
    const std::string sortieErreur = (maison / "application.log").string();
    Essai::Processus coquille({"sh", "-c", "ulimit -Sn 256; \"$0\" & echo $!; wait $!", ZDZ_APPLICATION}, environnement,
                              sortieErreur);
    const auto ligne = coquille.lireLigne(5);
    ASSERT_TRUE(ligne);
    const pid_t application = std::stoi(*ligne);
    ASSERT_TRUE(Essai::patienter([&] { return fenetreVisible("Zidedevovozez"); }, Essai::limiteDemarrage))
        << Essai::lireTexte(sortieErreur);

    for (const auto& a : abandonnes)
        EXPECT_FALSE(fs::exists(a.fichier)) << a.fichier << " is still there: the launch did not clean the folder of "
                                            << a.variable << " that the application was given";
    for (const auto& f : gardes)
        EXPECT_TRUE(fs::exists(f)) << f;
    std::string limite;
    for (const auto& l : Essai::lignes(Essai::lireTexte("/proc/" + std::to_string(application) + "/limits")))
        if (l.starts_with("Max open files")) limite = l;
    std::istringstream champs(limite.substr(std::string("Max open files").size()));
    std::string souple, dure;
    champs >> souple >> dure;
    EXPECT_NE(souple, "256") << limite;
    EXPECT_EQ(souple, dure) << limite;
    ::kill(application, SIGTERM);
    EXPECT_TRUE(Essai::patienter([&] { return !coquille.enVie(); }, 5));
}

TEST_F(ApplicationTest, LApparenceDuBureauSeRetientEtUneReponseTardiveSApplique)
{
    if (!Essai::ServiceFactice::disponible())
        GTEST_SKIP() << "python3-dbus ou python3-gi est introuvable : pas de portail factice";
    const std::filesystem::path souvenir = dossiers().cache / "Zidedevovozez/apparence.json";
    // The test program's own cache folder, which the application would use were it not given one.
    const std::filesystem::path ailleurs = Essai::MaisonDuProgramme::installer().cache / "Zidedevovozez";
    const auto retenu = [&](const std::string& sombre, const std::string& reduire) {
        const std::string texte = Essai::lireTexte(souvenir);
        return texte.find("\"sombre\" : " + sombre) != std::string::npos &&
               texte.find("\"reduireMouvements\" : " + reduire) != std::string::npos;
    };
    // The desktop's portal, played on the test's bus: dark and still at first, then light and moving, but late.
    const struct
    {
        bool lent;
        const char* schema;
        const char* animations;
        const char* sombre;
        const char* reduire;
    } cas[] = {{false, "1", "non", "true", "true"}, {true, "2", "oui", "false", "false"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.sombre);
        Essai::ServiceFactice::Options options;
        if (c.lent) {
            options.maniere = Essai::ServiceFactice::Maniere::lent;
            options.delai = 2;
        }
        options.autres = {"--schema", c.schema, "--animations", c.animations};
        const auto journalPortail = maison / (std::string("portail-") + c.sombre + ".txt");
        Essai::ServiceFactice portail(environnement["DBUS_SESSION_BUS_ADDRESS"], {"portail"}, journalPortail, options);
        ASSERT_TRUE(portail.estPret()) << Essai::lireTexte(journalPortail.string() + ".erreurs");
        pid_t application = -1;
        auto coquille = lancer(application);
        EXPECT_TRUE(Essai::patienter([&] { return retenu(c.sombre, c.reduire); }, Essai::limiteDemarrage))
            << souvenir << ", in the application's XDG_CACHE_HOME, holds: " << Essai::lireTexte(souvenir);
        EXPECT_FALSE(std::filesystem::exists(ailleurs)) << "the application wrote into the cache folder of the program "
                                                           "that started it: "
                                                        << ailleurs;
        ::kill(application, SIGTERM);
        EXPECT_EQ(coquille->lireLigne(10), std::optional<std::string>("statut 0"));
    }
}

TEST_P(PlaceDuPanneauTest, LePanneauRevientOuIlEtaitAChaqueFoisQuIlSeMontre)
{
    // The companion outside sessions too, at the screen's top left (its place in points from the bottom left: 800 -
    // 140 = 660): with the tray's item and a second launch, the ways back to the panel.
    ecrireReglages(R"({"mascotteToujours": true, "cadre compagnon": [0, 660, 170, 140]})");
    AvecLaBarre application;
    ASSERT_NO_FATAL_FAILURE(lancerAvecLaBarre(application));
    const auto& panneau = application.panneau;
    const auto element = &application.element;
    ASSERT_TRUE(Essai::patienter([&] { return compagnon().has_value(); }, 10)) << "the companion never showed";
    const auto cache = [&] { return Essai::patienter([&] { return !fenetreVisible("Zidedevovozez"); }, 10); };

    // Moved by the user, as the window manager moves a window dragged by its title bar.
    ASSERT_TRUE(xdotool({"windowmove", "--sync", *panneau, "600", "250"}));
    std::optional<Cadre> ici;
    ASSERT_TRUE(Essai::patienter(
        [&] {
            ici = cadre(*panneau);
            return ici.has_value();
        },
        5));
    std::ostringstream releves;
    releves << "déplacé : " << ici->x << "," << ici->y;
    // Shown again: where it was, within a pixel, and in front.
    const auto revenu = [&](const std::string& quand) {
        SCOPED_TRACE(quand);
        std::optional<Cadre> la;
        EXPECT_TRUE(Essai::patienter(
            [&] {
                la = fenetreVisible("Zidedevovozez") ? cadre(*panneau) : std::nullopt;
                return la && std::abs(la->x - ici->x) <= 1 && std::abs(la->y - ici->y) <= 1 &&
                       fenetreActive() == panneau;
            },
            10))
            << "at " << (la ? std::to_string(la->x) + "," + std::to_string(la->y) : "(not shown)") << " instead of "
            << ici->x << "," << ici->y;
        releves << " ; " << quand << " : " << (la ? std::to_string(la->x) + "," + std::to_string(la->y) : "-");
    };

    for (int fois = 0; fois < 2; ++fois) {
        ASSERT_TRUE(xdotool({"mousemove", "85", "70", "click", "1"}));
        ASSERT_TRUE(cache()) << "in front, a click on the mascot hides it";
        ASSERT_TRUE(xdotool({"mousemove", "85", "70", "click", "1"}));
        revenu("montré par le compagnon");
        ASSERT_TRUE(activer(*element));
        ASSERT_TRUE(cache()) << "in front, the tray's click hides it";
        ASSERT_TRUE(activer(*element));
        revenu("montré par la barre");
    }

    // A session starts: the panel goes into the companion (poured where a compositor blends the pour), and its
    // content, which takes another height, changes while it is hidden. (The mascot jumps as the drop lands: the
    // tray brings the panel back.)
    ASSERT_NO_FATAL_FAILURE(commencer("Relire le chapitre"));
    ASSERT_TRUE(Essai::patienter([&] { return std::filesystem::exists(enCours()); }, 10)) << "the session started";
    ASSERT_TRUE(cache()) << "the session's start puts the panel away";
    ASSERT_TRUE(activer(*element));
    revenu("en séance");
    ASSERT_TRUE(activer(*element));
    ASSERT_TRUE(cache());
    ASSERT_TRUE(activer(*element));
    revenu("en séance, encore");

    // The session ends from the panel: "Terminer", the third button of the row at the bottom of the running
    // session's face. Its content changes again.
    const auto enSeance = cadre(*panneau);
    ASSERT_TRUE(enSeance);
    // The panel has just come back: on a busy machine its face may still be on its way, and a click then is lost.
    // Clicked again, as a person would, until the session ends.
    ASSERT_TRUE(Essai::patienter(
        [&] {
            xdotool({"mousemove", std::to_string(enSeance->x + enSeance->largeur * 275 / 420),
                     std::to_string(enSeance->y + enSeance->hauteur - 68), "click", "1"});
            return Essai::patienter([&] { return !std::filesystem::exists(enCours()); }, 2);
        },
        20))
        << "the session ended";
    ASSERT_TRUE(activer(*element));
    ASSERT_TRUE(cache());
    ASSERT_TRUE(activer(*element));
    revenu("après la séance");

    // Hidden, then brought back by a second launch.
    ASSERT_TRUE(activer(*element));
    ASSERT_TRUE(cache());
    EXPECT_EQ(relancer({}), "statut 0") << Essai::lireTexte(sortieErreur());
    revenu("rouvert par un second lancement");
    RecordProperty("releves", releves.str());
    std::cout << "[ relevés ] " << releves.str() << std::endl;

    ASSERT_EQ(::kill(application.pid, SIGTERM), 0);
    EXPECT_EQ(application.coquille->lireLigne(10), "statut 0") << Essai::lireTexte(sortieErreur());
}

TEST_P(BarreTest, LeClicDeLaBarreRameneLePanneauCouvertEtNeLeCacheQueDevant)
{
    AvecLaBarre application;
    ASSERT_NO_FATAL_FAILURE(lancerAvecLaBarre(application));
    const auto activerSonElement = [&] { return activer(application.element); };
    ASSERT_NO_FATAL_FAILURE(verifierLaBascule(application.panneau, activerSonElement, [&](const std::string& autre) {
        return xdotool({"windowactivate", "--sync", autre}) && activerSonElement();
    }));

    ASSERT_EQ(::kill(application.pid, SIGTERM), 0);
    EXPECT_EQ(application.coquille->lireLigne(10), "statut 0") << Essai::lireTexte(sortieErreur());
}

TEST_P(BarreTest, EnModeEncocheLAileEstLeCheminEtLePanneauDeSeanceNEstPasUneTache)
{
    // With a notch, the mascot's wing is the way in, and the tray has no item: there is only the session panel,
    // which pours out of the notch by itself at launch.
    environnement["ENCOCHE_VIRTUELLE"] = "1";
    pid_t application = -1;
    const auto coquille = demarrer({}, application);
    ASSERT_GT(application, 0);
    std::optional<std::string> panneauSeance;
    ASSERT_TRUE(Essai::patienter(
        [&] {
            Essai::Processus recherche({"xdotool", "search", "--onlyvisible", "--class", "^Zidedevovozez$"},
                                       {{"DISPLAY", bureau->affichage()}});
            while (const auto ligne = recherche.lireLigne(2))
                // Not the overlay of its pour, where a compositor blends it: the panel is the window's manager's.
                if (const auto c = cadre(*ligne); c && !c->horsGestionnaire && c->largeur > 300 && c->hauteur > 200)
                    panneauSeance = *ligne;
            return panneauSeance.has_value();
        },
        Essai::limiteDemarrage))
        << "the session panel never opened\n"
        << Essai::lireTexte(sortieErreur());
    EXPECT_FALSE(fenetreVisible("Zidedevovozez")) << "no main window in notch mode";
    EXPECT_TRUE(Essai::patienter([&] { return horsDesListes(*panneauSeance); }, 5))
        << "no task of the taskbar or the pager: " << testing::PrintToString(etats(*panneauSeance));

    // The application has asked whether the desktop shows a tray, and left it at that.
    EXPECT_TRUE(
        Essai::patienter([&] { return barre->nombre("appel", "Get") + barre->nombre("appel", "GetAll") > 0; }, 10))
        << "the application never asked the tray";
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_EQ(barre->nombre("appel", "RegisterStatusNotifierItem"), 0u);
    EXPECT_FALSE(element().has_value());

    ASSERT_EQ(::kill(application, SIGTERM), 0);
    EXPECT_EQ(coquille->lireLigne(10), "statut 0") << Essai::lireTexte(sortieErreur());
}
