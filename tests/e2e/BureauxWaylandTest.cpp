// The desktops most people use, headless, for real: GNOME Shell 43 and KDE Plasma's KWin on Wayland (started by
// `SessionDeBureau`), each skipped with a message where it is not installed. A native Wayland window is
// seen by the compositor's readers (the KWin script, the GNOME Shell extension), KWin gives idle time through its
// notifications, Ctrl+Alt+P comes through KDE's Global Shortcuts portal, and the real application, during work,
// takes a listed application's Wayland window for a distraction, which its own notebook, opened over it, neither
// ends nor splits. Its main window comes back where it was at every showing, before, during and after a session,
// and none of its floating windows is a task of the taskbar or the pager.

#include "Plateforme/ExtensionGnome.hpp"
#include "Plateforme/FenetresDuBureau.hpp"
#include "Plateforme/PlanificateurQt.hpp"
#include "Plateforme/RaccourciGlobalPortail.hpp"
#include "Plateforme/support/ApplicationSurBureau.hpp"
#include "Signaux/Sources/LecteurExtensionGnome.hpp"
#include "Signaux/Sources/LecteurInactiviteWayland.hpp"
#include "Signaux/Sources/LecteurPremierPlanX11.hpp"
#include "Signaux/Sources/LecteurScriptKWin.hpp"
#include "Signaux/Sources/SourcePremierPlan.hpp"
#include "Signaux/Sources/support/Processus.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"
#include "commun/DossierTemporaire.hpp"
#include "commun/Patienter.hpp"
#include "commun/Texte.hpp"
#include "e2e/AidesBureaux.hpp"
#include "e2e/support/SessionDeBureau.hpp"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Essai::SessionDeBureau;
using Signaux::LecteurPremierPlan;

constexpr const char* appDistrayante = "org.exemple.Distrayante";

/// How long the application may wait for the Global Shortcuts portal's answer: the bus starts the portal on the
/// first call (in seconds on a busy machine), then it answers at once.
double delaiDuPortail()
{
    return std::chrono::duration<double>(Plateforme::RaccourciGlobalPortail::delaiDeDemarrage +
                                         Plateforme::RaccourciGlobalPortail::delaiDAppel)
               .count() +
           1;
}

/// The readers' window in front, told as it changes.
struct Temoin
{
    std::vector<LecteurPremierPlan::Devant> vus;
    bool aVu(const std::string& classe) const
    {
        for (const auto& devant : vus)
            if (devant && devant->indices.classe == classe) return true;
        return false;
    }
};

/// The real application on the desktop: in a throw-away home, `appDistrayante` listed, a session started at
/// once for `secondes`.
class ApplicationSurWayland
{
public:
    ApplicationSurWayland(const SessionDeBureau& session, double secondes)
        : ApplicationSurWayland(session, {"--essai-direct", std::to_string(secondes)},
                                std::string("{\"appsDistrayantes\": [\"") + appDistrayante +
                                    "\"], \"demanderSiSur\": true}")
    {}
    /// Started with `arguments`, its settings file holding `reglages`, with `extras` over its variables.
    ApplicationSurWayland(const SessionDeBureau& session, const std::vector<std::string>& arguments,
                          const std::string& reglages, const std::map<std::string, std::string>& extras = {})
    {
        auto variables = Essai::environnementApplication(maison_.chemin(), session.variable("DISPLAY"),
                                                         session.variable("DBUS_SESSION_BUS_ADDRESS"));
        for (const char* nom :
             {"WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP", "XAUTHORITY", "DBUS_SYSTEM_BUS_ADDRESS"})
            variables[nom] = session.variable(nom);
        for (const auto& [nom, valeur] : extras)
            variables[nom] = valeur;
        Essai::ecrire(maison_ / "reglages/Zidedevovozez/preferences.json", reglages);
        std::vector<std::string> ligne{ZDZ_APPLICATION};
        ligne.insert(ligne.end(), arguments.begin(), arguments.end());
        processus_ = std::make_unique<Essai::Processus>(ligne, variables, (maison_ / "application.log").string());
        variables_ = std::move(variables);
    }

    fs::path enCours() const { return maison_ / "donnees/Zidedevovozez/seance-en-cours.json"; }
    std::string journal() const { return Essai::lireTexte(maison_ / "application.log"); }
    /// `zidedevovozez --carnet`, as a user binds it to a key: the running application opens its notebook. True
    /// once the launch has handed it over and left.
    bool ouvrirLeCarnet() const
    {
        return Essai::executer({ZDZ_APPLICATION, "--carnet"}, variables_, Essai::limiteDemarrage,
                               (maison_ / "carnet.log").string());
    }
    /// A second launch, which brings the running application's panel forward; true once it has handed over and left.
    bool rouvrir() const
    {
        return Essai::executer({ZDZ_APPLICATION}, variables_, Essai::limiteDemarrage,
                               (maison_ / "relance.log").string());
    }

private:
    Essai::DossierTemporaire maison_;
    std::map<std::string, std::string> variables_;
    std::unique_ptr<Essai::Processus> processus_;
};

/// The running file's décrochages name the listed application: the distraction was recorded.
bool decrochageDe(const fs::path& enCours, const std::string& app)
{
    const std::string texte = Essai::lireTexte(enCours);
    const auto decrochages = texte.find("\"decrochages\"");
    return decrochages != std::string::npos && texte.find("\"" + app + "\"", decrochages) != std::string::npos;
}

/// The décrochages of the running file: how many, and whether the last is still open (no return to work yet).
std::pair<int, bool> decrochages(const fs::path& enCours)
{
    const std::string texte = Essai::lireTexte(enCours);
    const auto debut = texte.find("\"decrochages\"");
    if (debut == std::string::npos) return {0, false};
    const auto fin = texte.find(']', debut);
    const std::string liste = texte.substr(debut, fin - debut);
    int n = 0;
    std::size_t dernier = std::string::npos;
    for (auto i = liste.find("\"debut\""); i != std::string::npos; i = liste.find("\"debut\"", i + 1)) {
        ++n;
        dernier = i;
    }
    if (n == 0) return {0, false};
    const auto objet = liste.rfind('{', dernier);
    const auto finObjet = liste.find('}', dernier);
    return {n, liste.substr(objet, finObjet - objet).find("\"fin\"") == std::string::npos};
}

/// The X id of a visible window of the application as wide as `largeur` on the session's X server.
std::optional<std::string> fenetreDeLargeur(const SessionDeBureau& session, int largeur)
{
    const auto recherche = session.lancer({"xdotool", "search", "--onlyvisible", "--class", "^Zidedevovozez$"});
    std::vector<std::string> fenetres;
    while (const auto ligne = recherche->lireLigne(2))
        fenetres.push_back(*ligne);
    for (const auto& fenetre : fenetres) {
        const auto geometrie = session.lancer({"xdotool", "getwindowgeometry", "--shell", fenetre});
        while (const auto ligne = geometrie->lireLigne(2))
            if (*ligne == "WIDTH=" + std::to_string(largeur)) return fenetre;
    }
    return std::nullopt;
}

/// Whether the compositor takes the X window `id` in, as it does a window of the application's (it takes no
/// override-redirect window in: a pour's overlay, the breathing card).
bool gereeParLeBureau(const SessionDeBureau& session, const std::string& id)
{
    const auto xwininfo = session.lancer({"xwininfo", "-id", id});
    while (const auto ligne = xwininfo->lireLigne(5))
        if (ligne->find("Override Redirect State: no") != std::string::npos) return true;
    return false;
}

/// The breathing card ("Tu es sûr ?") when it shows: the application's window as wide as the card with its
/// margins.
std::optional<std::string> carteRespiration(const SessionDeBureau& session)
{
    return fenetreDeLargeur(session, 416);
}

/// The states the window manager keeps for the X window `id` (`_NET_WM_STATE`), as xprop prints them.
std::string etats(const SessionDeBureau& session, const std::string& id)
{
    return session.lancer({"xprop", "-id", id, "_NET_WM_STATE"})->lireLigne(5).value_or("");
}

/// Whether the X window `id` is no task of the taskbar or the pager.
bool horsDesListes(const SessionDeBureau& session, const std::string& id)
{
    const std::string liste = etats(session, id);
    return liste.find("_NET_WM_STATE_SKIP_TASKBAR") != std::string::npos &&
           liste.find("_NET_WM_STATE_SKIP_PAGER") != std::string::npos;
}

/// Where the content of the X window `id` stands on the screen, as xwininfo reads it from the X server; none when
/// the window is gone.
std::optional<std::pair<int, int>> place(const SessionDeBureau& session, const std::string& id)
{
    const auto xwininfo = session.lancer({"xwininfo", "-id", id});
    std::optional<int> x, y;
    const std::string coinX = "Absolute upper-left X:", coinY = "Absolute upper-left Y:";
    while (const auto ligne = xwininfo->lireLigne(5)) {
        if (const auto i = ligne->find(coinX); i != std::string::npos) x = std::stoi(ligne->substr(i + coinX.size()));
        if (const auto i = ligne->find(coinY); i != std::string::npos) y = std::stoi(ligne->substr(i + coinY.size()));
    }
    if (!x || !y) return std::nullopt;
    return std::pair{*x, *y};
}

/// The main window "Zidedevovozez" while it is mapped.
std::optional<std::string> panneau(const SessionDeBureau& session)
{
    return session.lancer({"xdotool", "search", "--onlyvisible", "--name", "^Zidedevovozez$"})->lireLigne(5);
}

/// The notebook's window, as wide as its field with its margins, when it shows.
std::optional<std::string> carnetVisible(const SessionDeBureau& session)
{
    return fenetreDeLargeur(session, 576);
}

/// The X window with the focus, as xdotool names it.
std::optional<std::string> fenetreActive(const SessionDeBureau& session)
{
    return session.lancer({"xdotool", "getactivewindow"})->lireLigne(5);
}

/// `zidedevovozez --carnet` for `application`, then the notebook's window once it shows; none when it did not open.
std::optional<std::string> ouvrirLeCarnet(const SessionDeBureau& session, const ApplicationSurWayland& application)
{
    std::optional<std::string> carnet;
    if (application.ouvrirLeCarnet())
        Essai::patienter(
            [&] {
                carnet = carnetVisible(session);
                return carnet.has_value();
            },
            10);
    return carnet;
}

/// During work, a window of the listed application comes to the front (`ouvrir`): the running file records the
/// décrochage and the breathing card shows.
void verifierDecrochage(const SessionDeBureau& session, const std::function<bool()>& ouvrir)
{
    ApplicationSurWayland application(session, 60);
    ASSERT_TRUE(Essai::patienter([&] { return fs::exists(application.enCours()); }, 20)) << application.journal();
    ASSERT_TRUE(ouvrir());
    EXPECT_TRUE(Essai::patienter([&] { return decrochageDe(application.enCours(), appDistrayante); }, 20))
        << Essai::lireTexte(application.enCours()) << application.journal();
    std::optional<std::string> carte;
    EXPECT_TRUE(Essai::patienter(
        [&] {
            carte = carteRespiration(session);
            return carte.has_value();
        },
        10))
        << "pas de carte « Tu es sûr ? »";
    if (carte) {
        EXPECT_TRUE(Essai::patienter([&] { return horsDesListes(session, *carte); }, 5))
            << "la carte est une tâche : " << etats(session, *carte);
    }
}

/// During work, with the listed application's window in front (`ouvrir`), the notebook opened over it, held
/// longer than the return tolerance and closed with Escape: the listed application is in front again, and the
/// running file holds one décrochage, still open: the notebook neither ended it nor began another.
void verifierCarnetPendantUnDecrochage(const SessionDeBureau& session, const std::function<bool()>& ouvrir)
{
    ApplicationSurWayland application(session, 90);
    ASSERT_TRUE(Essai::patienter([&] { return fs::exists(application.enCours()); }, 20)) << application.journal();
    ASSERT_TRUE(ouvrir());
    ASSERT_TRUE(Essai::patienter(
        [&] {
            return decrochages(application.enCours()) == std::pair{1, true};
        },
        20))
        << Essai::lireTexte(application.enCours()) << application.journal();

    const auto carnet = ouvrirLeCarnet(session, application);
    ASSERT_TRUE(carnet) << "le carnet ne s'est pas ouvert\n" << application.journal();
    ASSERT_TRUE(Essai::patienter([&] { return fenetreActive(session) == carnet; }, 10))
        << "le carnet n'a pas pris le clavier : rien ne serait vérifié";
    // Longer than the return tolerance (2 s) and the observer's poll, on a busy machine too.
    std::this_thread::sleep_for(std::chrono::seconds(6));
    ASSERT_TRUE(session.executer({"xdotool", "key", "Escape"}, 5));
    ASSERT_TRUE(Essai::patienter([&] { return !carnetVisible(session); }, 10)) << "Échap n'a pas fermé le carnet";
    std::this_thread::sleep_for(std::chrono::seconds(6));
    EXPECT_EQ(decrochages(application.enCours()), (std::pair{1, true}))
        << Essai::lireTexte(application.enCours()) << application.journal();
}

/// The main window, moved by the user, hidden and shown again by a click on the mascot, then put away by a
/// session's start and brought back by a second launch: back where it was each time, within a pixel. The companion,
/// the notebook (opened twice) and, in notch mode, the session panel are no tasks of the taskbar or the pager.
void verifierPlaceEtTaches(const SessionDeBureau& session)
{
    // The companion outside sessions too, at the screen's top left (its place is in points from the bottom left).
    const auto racine = session.lancer({"xwininfo", "-root"});
    int hauteur = 0;
    while (const auto ligne = racine->lireLigne(5))
        if (const auto i = ligne->find("Height:"); i != std::string::npos) hauteur = std::stoi(ligne->substr(i + 7));
    ASSERT_GT(hauteur, 140);
    ApplicationSurWayland application(session, {},
                                      "{\"mascotteToujours\": true, \"cadre compagnon\": [0, " +
                                          std::to_string(hauteur - 140) + ", 170, 140]}");
    std::optional<std::string> id;
    ASSERT_TRUE(Essai::patienter(
        [&] {
            id = panneau(session);
            return id.has_value();
        },
        Essai::limiteDemarrage))
        << "la fenêtre principale ne s'est pas ouverte\n"
        << application.journal();
    ASSERT_TRUE(Essai::patienter([&] { return fenetreActive(session) == id; }, 20)) << "pas devant à l'ouverture";

    // Moved by the user, as the compositor moves a window dragged by its title bar.
    ASSERT_TRUE(session.executer({"xdotool", "windowmove", "--sync", *id, "300", "200"}, 10));
    std::optional<std::pair<int, int>> ici;
    ASSERT_TRUE(Essai::patienter(
        [&] {
            ici = place(session, *id);
            return ici.has_value();
        },
        5));
    const auto cache = [&] { return Essai::patienter([&] { return !panneau(session); }, 10); };
    // What was read, for the run's output.
    std::ostringstream releves;
    releves << "déplacée : " << ici->first << "," << ici->second;
    const auto revenu = [&](const std::string& quand) {
        SCOPED_TRACE(quand);
        std::optional<std::pair<int, int>> la;
        EXPECT_TRUE(Essai::patienter(
            [&] {
                la = panneau(session) ? place(session, *id) : std::nullopt;
                return la && std::abs(la->first - ici->first) <= 1 && std::abs(la->second - ici->second) <= 1;
            },
            10))
            << "à " << (la ? std::to_string(la->first) + "," + std::to_string(la->second) : "(cachée)")
            << " au lieu de " << ici->first << "," << ici->second;
        releves << " ; " << quand << " : " << (la ? std::to_string(la->first) + "," + std::to_string(la->second) : "-");
    };
    const auto cliquer = [&] { return session.executer({"xdotool", "mousemove", "85", "70", "click", "1"}, 5); };
    for (int fois = 0; fois < 2; ++fois) {
        ASSERT_TRUE(Essai::patienter([&] { return fenetreActive(session) == id; }, 10));
        ASSERT_TRUE(cliquer());
        ASSERT_TRUE(cache()) << "devant, un clic sur la mascotte la cache";
        ASSERT_TRUE(cliquer());
        revenu("montrée par la mascotte");
    }

    // A session starts from the panel: the panel goes into the companion and its content changes while it is
    // hidden; a second launch brings it back.
    ASSERT_TRUE(Essai::patienter([&] { return fenetreActive(session) == id; }, 10));
    ASSERT_TRUE(session.executer({"xdotool", "type", "--delay", "20", "Relire le chapitre"}, 10));
    ASSERT_TRUE(session.executer({"xdotool", "key", "Return"}, 5));
    ASSERT_TRUE(Essai::patienter([&] { return fs::exists(application.enCours()); }, 10)) << application.journal();
    ASSERT_TRUE(cache()) << "le début de la séance range le panneau";
    ASSERT_TRUE(application.rouvrir());
    revenu("en séance, rouverte par un second lancement");

    // Found once the compositor has it on screen: a busy machine maps it after the panel is back.
    std::optional<std::string> compagnon;
    ASSERT_TRUE(Essai::patienter(
        [&] {
            compagnon = fenetreDeLargeur(session, 170);
            return compagnon.has_value();
        },
        10))
        << "le compagnon n'est pas à l'écran\n"
        << application.journal();
    EXPECT_TRUE(horsDesListes(session, *compagnon)) << "le compagnon est une tâche : " << etats(session, *compagnon);
    releves << " ; compagnon : " << etats(session, *compagnon);
    for (int fois = 0; fois < 2; ++fois) {
        SCOPED_TRACE(fois);
        const auto carnet = ouvrirLeCarnet(session, application);
        ASSERT_TRUE(carnet) << "le carnet ne s'est pas ouvert\n" << application.journal();
        EXPECT_TRUE(Essai::patienter([&] { return horsDesListes(session, *carnet); }, 5))
            << "le carnet est une tâche : " << etats(session, *carnet);
        releves << " ; carnet : " << etats(session, *carnet);
        ASSERT_TRUE(Essai::patienter([&] { return fenetreActive(session) == carnet; }, 10));
        ASSERT_TRUE(session.executer({"xdotool", "key", "Escape"}, 5));
        ASSERT_TRUE(Essai::patienter([&] { return !carnetVisible(session); }, 10));
    }

    // In notch mode, the session panel that pours out of the drawn notch at launch.
    ApplicationSurWayland encoche(session, {}, "{}", {{"ENCOCHE_VIRTUELLE", "1"}});
    std::optional<std::string> panneauSeance;
    ASSERT_TRUE(Essai::patienter(
        [&] {
            // Not the overlay of its pour out of the notch, which may be as wide.
            panneauSeance = fenetreDeLargeur(session, 436);
            return panneauSeance && gereeParLeBureau(session, *panneauSeance);
        },
        Essai::limiteDemarrage))
        << "le panneau de séance ne s'est pas ouvert\n"
        << encoche.journal();
    EXPECT_TRUE(Essai::patienter([&] { return horsDesListes(session, *panneauSeance); }, 5))
        << "le panneau de séance est une tâche : " << etats(session, *panneauSeance);
    releves << " ; panneau de séance : " << etats(session, *panneauSeance);
    std::cout << "[ relevés ] " << releves.str() << std::endl;
}

/// The tests of one desktop share its session, started once for them (and, as CTest runs each test on its own,
/// once a test); the windows they open end with it.
template <SessionDeBureau::Bureau bureau> class SurBureauWayland : public testing::Test
{
protected:
    static void SetUpTestSuite() { demarrer(); }
    static void demarrer(const std::function<void(const Essai::DossiersPersonnels& dossiers)>& preparer = {})
    {
        absent_ = SessionDeBureau::absent(bureau);
        if (!absent_) session_ = SessionDeBureau::demarrer(bureau, erreur_, preparer);
    }
    static void TearDownTestSuite()
    {
        fenetres_.clear();
        session_.reset();
    }
    void SetUp() override
    {
        if (absent_) GTEST_SKIP() << *absent_;
        ASSERT_TRUE(session_) << erreur_;
    }

    /// A native Wayland window of the application `appId` (GTK 4), brought to the front as it opens; true once
    /// it is shown, false when it could not be started or did not show.
    static bool ouvrirFenetre(const std::string& appId, const std::string& backend = "wayland")
    {
        const fs::path montree = session_->dossier() / ("fenetre-" + std::to_string(fenetres_.size()) + ".montree");
        fenetres_.push_back(Essai::lancerFenetre(*session_, appId, montree, backend));
        return fenetres_.back()->estLance() && Essai::attendreQue([&] { return fs::exists(montree); }, 30);
    }

    static inline std::unique_ptr<SessionDeBureau> session_;
    static inline std::optional<std::string> absent_;
    static inline std::string erreur_;
    static inline std::vector<std::unique_ptr<Essai::Processus>> fenetres_;
    /// Times the waits after a service failed, for the readers under test.
    Plateforme::PlanificateurQt planificateur_;
};

// --- KDE Plasma (KWin) ---

using KdeWayland = SurBureauWayland<SessionDeBureau::Bureau::kde>;

TEST_F(KdeWayland, LeScriptKWinVoitUneFenetreWaylandNativeQueLeServeurXNeVoitPas)
{
    if (!Essai::gtk4PourPython()) GTEST_SKIP() << "GTK 4 pour Python est introuvable : pas de fenêtre Wayland native";
    auto resolveur = std::make_shared<Plateforme::ResolveurIdentite>(std::vector<fs::path>{});
    std::vector<std::unique_ptr<LecteurPremierPlan>> compositeur;
    compositeur.push_back(std::make_unique<Signaux::LecteurScriptKWin>(session_->bus(), planificateur_));
    Signaux::SourcePremierPlan source(std::make_unique<Signaux::LecteurPremierPlanX11>(
                                          Plateforme::ConnexionX11::ouvrir(session_->variable("DISPLAY"))),
                                      std::move(compositeur), resolveur);
    std::vector<Signaux::Releve> releves;
    source.demarrer([&](const Signaux::Releve& releve) { releves.push_back(releve); });
    ASSERT_TRUE(ouvrirFenetre(appDistrayante));
    const auto attendue = Signaux::Releve::premierPlan(Signaux::FicheApp(appDistrayante, appDistrayante));
    EXPECT_TRUE(Essai::attendreQue([&] { return !releves.empty() && releves.back() == attendue; }, 20))
        << "la fenêtre Wayland native n'a jamais été vue devant";
    source.arreter();

    // The settings' menu of running applications offers it too, from KWin's list.
    Plateforme::ListeFenetresKWin liste(session_->bus(), planificateur_);
    const Plateforme::ResolveurIdentite::Indices indices{{}, appDistrayante, appDistrayante};
    EXPECT_TRUE(Essai::attendreQue(
        [&] {
            const auto fenetres = liste.fenetresWayland();
            return std::find(fenetres.begin(), fenetres.end(), indices) != fenetres.end();
        },
        10));
}

TEST_F(KdeWayland, KWinDonneLInactiviteParSesNotifications)
{
    Signaux::LecteurInactiviteWayland lecteur(session_->variable("WAYLAND_DISPLAY"), 1);
    ASSERT_TRUE(Essai::attendreQue([&] { return lecteur.inactivite().has_value(); }, 5))
        << "KWin n'offre pas ext-idle-notify-v1";
    // Nobody types on a headless desktop: a second later, KWin says the seat is idle.
    std::optional<double> inactivite;
    EXPECT_TRUE(Essai::attendreQue(
        [&] {
            inactivite = lecteur.inactivite();
            return inactivite && *inactivite >= 1;
        },
        10));
}

TEST_F(KdeWayland, CtrlAltPPasseParLePortailDesRaccourcisGlobaux)
{
    // The portal and its KDE side, which shows its windows through Qt 5's Wayland platform.
    for (const char* fichier : {"/usr/libexec/xdg-desktop-portal", "/usr/share/xdg-desktop-portal/portals/kde.portal",
                                "/usr/lib/x86_64-linux-gnu/qt5/plugins/platforms/libqwayland-generic.so"})
        if (!fs::exists(fichier))
            GTEST_SKIP() << fichier << " est introuvable : pas de portail de KDE (xdg-desktop-portal-kde, qtwayland5)";
    Plateforme::RaccourciGlobalPortail raccourci(session_->bus(), planificateur_);
    int presses = 0;
    raccourci.definirAction([&] { ++presses; });
    std::vector<Plateforme::RaccourciGlobal::Inscription> changements;
    auto ecoute = raccourci.inscriptionChangee.connecter(
        [&](const Plateforme::RaccourciGlobal::Inscription& inscription) { changements.push_back(inscription); });
    ASSERT_EQ(raccourci.inscrire().etat, Plateforme::RaccourciGlobal::Inscription::Etat::enAttente);
    ASSERT_TRUE(Essai::attendreQue([&] { return !changements.empty(); }, delaiDuPortail()))
        << "le portail n'a pas répondu";
    ASSERT_TRUE(changements.back().estInscrite()) << changements.back().message();
    EXPECT_EQ(changements.back().voie, Plateforme::RaccourciGlobal::Inscription::Voie::portail);
    EXPECT_EQ(changements.back().touches, "Ctrl+Alt+P");

    // The key as KDE's global shortcuts service hands it over when it is pressed.
    const auto reponse = session_->appeler(
        QStringLiteral("org.kde.kglobalaccel"), QStringLiteral("/component/zidedevovozez"),
        QStringLiteral("org.kde.kglobalaccel.Component"), QStringLiteral("invokeShortcut"), {QStringLiteral("carnet")});
    ASSERT_EQ(reponse.type(), QDBusMessage::ReplyMessage) << reponse.errorMessage().toStdString();
    EXPECT_TRUE(Essai::attendreQue([&] { return presses == 1; }, 5));
}

TEST_F(KdeWayland, UneFenetreWaylandDUneAppListeeDevantPendantLeTravailEstUnDecrochage)
{
    if (!Essai::gtk4PourPython()) GTEST_SKIP() << "GTK 4 pour Python est introuvable : pas de fenêtre Wayland native";
    verifierDecrochage(*session_, [] { return ouvrirFenetre(appDistrayante); });
}

TEST_F(KdeWayland, LaMemeAppParXWaylandEstLeMemeDecrochage)
{
    if (!Essai::gtk4PourPython()) GTEST_SKIP() << "GTK 4 pour Python est introuvable : pas de fenêtre de l'app";
    verifierDecrochage(*session_, [] { return ouvrirFenetre(appDistrayante, "x11"); });
}

TEST_F(KdeWayland, LePanneauRevientOuIlEtaitEtAucuneFenetreFlottanteNEstUneTache)
{
    verifierPlaceEtTaches(*session_);
}

TEST_F(KdeWayland, LeCarnetOuvertSurUneAppListeeNeCoupeNiNeDoubleLeDecrochage)
{
    if (!Essai::gtk4PourPython()) GTEST_SKIP() << "GTK 4 pour Python est introuvable : pas de fenêtre Wayland native";
    verifierCarnetPendantUnDecrochage(*session_, [] { return ouvrirFenetre(appDistrayante); });
}

// --- GNOME Shell ---

class GnomeWayland : public SurBureauWayland<SessionDeBureau::Bureau::gnome>
{
protected:
    static void SetUpTestSuite()
    {
        demarrer(&SessionDeBureau::installerExtensionGnome);
        if (!session_) return;
        extensionActivee_ = session_->activerExtensionGnome();
    }

    /// Opens a native Wayland window, then, once it shows, presses Escape through Mutter's remote desktop: the
    /// overview the shell starts in closes, and the new window has the focus (a window opened by a test process
    /// carries no activation token, so GNOME would not give the focus to one that shows after the overview closed).
    static bool ouvrirDevant(const std::string& appId, const std::string& backend = "wayland")
    {
        if (!ouvrirFenetre(appId, backend)) return false;
        quitterLaVueDEnsemble();
        return true;
    }

    static void quitterLaVueDEnsemble() { Essai::quitterLaVueDEnsemble(*session_); }

    static inline bool extensionActivee_ = false;
};

TEST_F(GnomeWayland, LExtensionLivreeDitLaFenetreWaylandDevantEtLaListeDesApplications)
{
    ASSERT_TRUE(extensionActivee_) << "le shell n'a pas activé l'extension livrée";
    if (!Essai::gtk4PourPython()) GTEST_SKIP() << "GTK 4 pour Python est introuvable : pas de fenêtre Wayland native";
    Signaux::LecteurExtensionGnome lecteur(session_->bus());
    Temoin temoin;
    lecteur.demarrer([&](const LecteurPremierPlan::Devant& devant) { temoin.vus.push_back(devant); });
    // The shell answers in seconds when busy.
    ASSERT_TRUE(Essai::attendreQue([&] { return !temoin.vus.empty(); }, 30)) << "l'extension ne répond pas";
    ASSERT_TRUE(ouvrirDevant(appDistrayante));
    ASSERT_TRUE(Essai::attendreQue([&] { return temoin.aVu(appDistrayante); }, 20))
        << "la fenêtre Wayland native n'a jamais été dite devant";
    const auto devant = *temoin.vus.back();
    EXPECT_FALSE(devant.x11);
    EXPECT_EQ(devant.indices.idDeclare, appDistrayante) << "l'id d'application GTK";

    bool repond = false;
    bool fini = false;
    QObject contexte;
    Plateforme::ExtensionGnome::verifier(session_->bus(), &contexte, [&](bool r) {
        repond = r;
        fini = true;
    });
    ASSERT_TRUE(Essai::attendreQue([&] { return fini; }, 5));
    EXPECT_TRUE(repond);
    lecteur.arreter();

    // The settings' menu of running applications offers it too, from the extension's list (the shell answers in
    // seconds when busy).
    Plateforme::ListeFenetresGnome liste(session_->bus(), planificateur_);
    EXPECT_TRUE(Essai::attendreQue(
        [&] {
            const auto fenetres = liste.fenetresWayland();
            return std::find(fenetres.begin(), fenetres.end(), devant.indices) != fenetres.end();
        },
        30));
}

TEST_F(GnomeWayland, UneFenetreWaylandDUneAppListeeDevantPendantLeTravailEstUnDecrochage)
{
    ASSERT_TRUE(extensionActivee_) << "le shell n'a pas activé l'extension livrée";
    if (!Essai::gtk4PourPython()) GTEST_SKIP() << "GTK 4 pour Python est introuvable : pas de fenêtre Wayland native";
    verifierDecrochage(*session_, [] { return ouvrirDevant(appDistrayante); });
}

TEST_F(GnomeWayland, LaMemeAppParXWaylandEstLeMemeDecrochage)
{
    if (!Essai::gtk4PourPython()) GTEST_SKIP() << "GTK 4 pour Python est introuvable : pas de fenêtre de l'app";
    verifierDecrochage(*session_, [] { return ouvrirDevant(appDistrayante, "x11"); });
}

TEST_F(GnomeWayland, LeCarnetOuvertSurUneAppListeeNeCoupeNiNeDoubleLeDecrochage)
{
    ASSERT_TRUE(extensionActivee_) << "le shell n'a pas activé l'extension livrée";
    if (!Essai::gtk4PourPython()) GTEST_SKIP() << "GTK 4 pour Python est introuvable : pas de fenêtre Wayland native";
    verifierCarnetPendantUnDecrochage(*session_, [] { return ouvrirDevant(appDistrayante); });
}

TEST_F(GnomeWayland, LePanneauRevientOuIlEtaitEtAucuneFenetreFlottanteNEstUneTache)
{
    // Out of the overview the shell starts in: a window shown then gets the focus.
    quitterLaVueDEnsemble();
    verifierPlaceEtTaches(*session_);
}

TEST_F(GnomeWayland, GnomeQuarantetroisNOffrePasLePortailDesRaccourcisGlobaux)
{
    Plateforme::RaccourciGlobalPortail raccourci(session_->bus(), planificateur_);
    std::vector<Plateforme::RaccourciGlobal::Inscription> changements;
    auto ecoute = raccourci.inscriptionChangee.connecter(
        [&](const Plateforme::RaccourciGlobal::Inscription& inscription) { changements.push_back(inscription); });
    raccourci.inscrire();
    ASSERT_TRUE(Essai::attendreQue([&] { return !changements.empty(); }, delaiDuPortail()))
        << "le portail n'a pas répondu";
    EXPECT_EQ(changements.back().etat, Plateforme::RaccourciGlobal::Inscription::Etat::sansService);
}

} // namespace
