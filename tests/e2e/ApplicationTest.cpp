// The real application on a private X server with a window manager, a private session bus and a throw-away home,
// used as a person would: an intention typed in its window, a thought noted behind Ctrl+Alt+P on another workspace,
// a second launch, then SIGTERM, under Openbox and under Xfce's xfwm4; the companion window as the way back to the
// panel where there is no tray, above the other windows and under their menus; the do-not-disturb shortcuts put in
// place and run with the real shipped scripts.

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
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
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
        bureau = Essai::BureauX11DeTest::demarrer(erreur, "640x480", gestionnaire());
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
    /// The X id of the window with the keyboard, as xdotool gives it.
    std::optional<std::string> fenetreActive()
    {
        Essai::Processus xdotool({"xdotool", "getactivewindow"}, {{"DISPLAY", bureau->affichage()}});
        return xdotool.lireLigne(5);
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

    std::unique_ptr<Essai::BureauX11DeTest> bureau;
    std::unique_ptr<Essai::BusDeTest> bus;
    Essai::DossierTemporaire maison;
    std::map<std::string, std::string> environnement;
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
    }

    // The global hot key, pressed through XTest as on the keyboard.
    Essai::ClavierDeTest clavier(bureau->affichage());
    ASSERT_TRUE(clavier.estPret());
    clavier.taper({clavier.touche(controleGauche), clavier.touche(altGauche), clavier.touche(lettreP)});
    clavier.synchroniser();
    ASSERT_TRUE(Essai::patienter([&] { return fenetreVisible("Carnet"); }, 5)) << Essai::lireTexte(sortieErreur());
    // Asked of the window itself: xprop's search by name walks every window and dies of one that goes meanwhile.
    const auto carnet = fenetre("Carnet");
    ASSERT_TRUE(carnet) << "the notebook went before it could be looked at";
    std::optional<std::string> bureauDuCarnet;
    EXPECT_TRUE(Essai::patienter(
        [&] {
            Essai::Processus xprop({"xprop", "-id", *carnet, "_NET_WM_DESKTOP"}, {{"DISPLAY", bureau->affichage()}});
            bureauDuCarnet = xprop.lireLigne(5);
            return bureauDuCarnet == "_NET_WM_DESKTOP(CARDINAL) = 4294967295";
        },
        5))
        << "on every workspace, not " << bureauDuCarnet.value_or("(nothing from xprop)");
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
    std::this_thread::sleep_for(std::chrono::milliseconds(500)); // the companion is shown in the same turn

    // A click on the mascot hides the panel, a second one brings it back.
    ASSERT_TRUE(xdotool({"mousemove", "85", "70", "click", "1"}));
    EXPECT_TRUE(Essai::patienter([&] { return !fenetreVisible("Zidedevovozez"); }, 3)) << "the first click hides it";
    ASSERT_TRUE(xdotool({"mousemove", "85", "70", "click", "1"}));
    EXPECT_TRUE(Essai::patienter([&] { return fenetreVisible("Zidedevovozez"); }, 3)) << "the second shows it";

    // Covered by another application's window that has the keyboard, the panel comes to the front at the first
    // click; the next one hides it.
    Essai::FenetresDeTest autres(bureau->affichage());
    ASSERT_TRUE(autres.estConnecte());
    const std::string idAutre = std::to_string(autres.creer({"notes", "Notes", {}, {}}));
    ASSERT_TRUE(xdotool({"windowsize", "--sync", idAutre, "640", "480"}));
    ASSERT_TRUE(xdotool({"windowmove", "--sync", idAutre, "0", "0"}));
    ASSERT_TRUE(xdotool({"windowactivate", "--sync", idAutre}));
    const auto panneau = fenetre("Zidedevovozez");
    ASSERT_TRUE(panneau);
    ASSERT_TRUE(Essai::patienter([&] { return fenetreActive() == idAutre; }, 3));
    ASSERT_TRUE(xdotool({"mousemove", "85", "70", "click", "1"}));
    EXPECT_TRUE(Essai::patienter([&] { return fenetreActive() == panneau; }, 3))
        << "the covered panel comes to the front";
    EXPECT_TRUE(fenetreVisible("Zidedevovozez"));
    ASSERT_TRUE(xdotool({"mousemove", "85", "70", "click", "1"}));
    EXPECT_TRUE(Essai::patienter([&] { return !fenetreVisible("Zidedevovozez"); }, 3)) << "in front, it is hidden";
    ASSERT_TRUE(xdotool({"mousemove", "85", "70", "click", "1"}));
    EXPECT_TRUE(Essai::patienter([&] { return fenetreVisible("Zidedevovozez"); }, 3));
    autres.detruire(static_cast<xcb_window_t>(std::stoul(idAutre)));

    // A drag moves the companion and leaves the panel as it was; the new place is kept.
    ASSERT_TRUE(xdotool({"mousemove", "85", "70", "mousedown", "1"}));
    for (int x = 95; x <= 185; x += 15)
        ASSERT_TRUE(xdotool({"mousemove", std::to_string(x), "70"}));
    ASSERT_TRUE(xdotool({"mouseup", "1"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(fenetreVisible("Zidedevovozez")) << "a drag is no click";
    ASSERT_TRUE(xdotool({"mousemove", "185", "70", "click", "1"}));
    EXPECT_TRUE(Essai::patienter([&] { return !fenetreVisible("Zidedevovozez"); }, 3))
        << "the companion is where it was dragged";

    // Its context menu holds the main window's commands: the last one quits.
    ASSERT_TRUE(xdotool({"mousemove", "185", "70", "click", "3"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(xdotool({"key", "Up", "Return"}));
    const auto statut = coquille.lireLigne(5);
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
