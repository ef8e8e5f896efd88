// The desktops most people use, headless, for real: GNOME Shell 43 and KDE Plasma's KWin on Wayland (started by
// bureaux/session-wayland.sh), each skipped with a message where it is not installed. A native Wayland window is
// seen by the compositor's readers (the KWin script, the GNOME Shell extension), KWin gives idle time through its
// notifications, Ctrl+Alt+P comes through KDE's Global Shortcuts portal, and the real application, during work,
// takes a listed application's Wayland window for a distraction.

#include "Plateforme/ExtensionGnome.hpp"
#include "Plateforme/FenetresDuBureau.hpp"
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

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <algorithm>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using Signaux::LecteurPremierPlan;

const fs::path dossierBureaux = fs::path(ZDZ_SOURCE_DIR) / "tests/e2e/bureaux";
constexpr const char* appDistrayante = "org.exemple.Distrayante";

/// A headless Wayland desktop, its session's variables, and a connection of the test to its session bus.
class SessionWayland
{
public:
    /// Null, with the reason, when the desktop cannot run here.
    static std::unique_ptr<SessionWayland> demarrer(const std::string& genre, std::string& erreur,
                                                    const std::function<void(const fs::path& maison)>& preparer = {})
    {
        const char* programme = genre == "gnome" ? "gnome-shell" : "kwin_wayland";
        if (!Essai::programmeDisponible(programme)) {
            erreur = std::string(programme) + " est introuvable : pas de bureau " + genre + " sur cette machine";
            return nullptr;
        }
        if (!Essai::executer({"/usr/bin/python3", "-c", "import dbusmock"}, {}, 10)) {
            erreur = "python3-dbusmock est introuvable : pas de logind pour le bureau";
            return nullptr;
        }
        std::unique_ptr<SessionWayland> session(new SessionWayland);
        if (preparer) preparer(session->dossier_ / "home");
        session->script_ = std::make_unique<Essai::Processus>(
            std::vector<std::string>{(dossierBureaux / "session-wayland.sh").string(), genre,
                                     session->dossier_.chemin().string()},
            std::map<std::string, std::string>{}, (session->dossier_ / "session.log").string());
        const auto fichierEnv = session->dossier_ / "env";
        if (!Essai::patienter([&] { return fs::exists(fichierEnv); }, 40)) {
            erreur = "le bureau " + genre + " n'a pas démarré : " + Essai::lireTexte(session->dossier_ / "bureau.log");
            return nullptr;
        }
        std::istringstream lignes(Essai::lireTexte(fichierEnv));
        for (std::string ligne; std::getline(lignes, ligne);)
            if (const auto egal = ligne.find('='); egal != std::string::npos)
                session->env_[ligne.substr(0, egal)] = ligne.substr(egal + 1);
        if (session->env_["DISPLAY"].empty()) {
            erreur = "le bureau " + genre + " n'a pas de XWayland";
            return nullptr;
        }
        Essai::assurerApplicationQt();
        session->bus_ = QDBusConnection::connectToBus(QString::fromStdString(session->env_["DBUS_SESSION_BUS_ADDRESS"]),
                                                      QStringLiteral("bureau-wayland"));
        if (!session->bus_.isConnected()) {
            erreur = "le bus de la session du bureau est injoignable";
            return nullptr;
        }
        return session;
    }

    ~SessionWayland()
    {
        clients_.clear();
        bus_ = QDBusConnection(QString());
        QDBusConnection::disconnectFromBus(QStringLiteral("bureau-wayland"));
        // The whole session is the script's process group: the compositor, XWayland, the buses, their services.
        if (script_ && script_->estLance()) {
            ::kill(-script_->pid(), SIGTERM);
            Essai::patienter([&] { return !script_->enVie(); }, 3);
            ::kill(-script_->pid(), SIGKILL);
        }
    }

    const std::map<std::string, std::string>& env() const { return env_; }
    std::string variable(const std::string& nom) const { return env_.count(nom) ? env_.at(nom) : std::string(); }
    QDBusConnection& bus() { return bus_; }
    const fs::path& dossier() const { return dossier_.chemin(); }

    /// A native Wayland window of the application `appId` (GTK 4), brought to the front as it opens; false when
    /// GTK 4 for Python is not there.
    bool ouvrirFenetre(const std::string& appId, const std::string& backend = "wayland")
    {
        auto variables = env_;
        variables["GDK_BACKEND"] = backend;
        clients_.push_back(std::make_unique<Essai::Processus>(
            std::vector<std::string>{"/usr/bin/python3", (dossierBureaux / "fenetre-wayland.py").string(), appId},
            variables, (dossier_ / "fenetre.log").string()));
        return clients_.back()->estLance();
    }

    /// A D-Bus call on the session's bus; the reply.
    QDBusMessage appeler(const QString& service, const QString& chemin, const QString& interface,
                         const QString& methode, const QVariantList& arguments = {})
    {
        auto message = QDBusMessage::createMethodCall(service, chemin, interface, methode);
        message.setArguments(arguments);
        return bus_.call(message, QDBus::BlockWithGui, 5000);
    }

private:
    SessionWayland() = default;
    Essai::DossierTemporaire dossier_;
    std::unique_ptr<Essai::Processus> script_;
    std::map<std::string, std::string> env_;
    QDBusConnection bus_{QString()};
    std::vector<std::unique_ptr<Essai::Processus>> clients_;
};

bool gtk4PourPython()
{
    return Essai::executer({"/usr/bin/python3", "-c", "import gi; gi.require_version('Gtk', '4.0')"}, {}, 10);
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
    ApplicationSurWayland(SessionWayland& session, double secondes)
    {
        auto variables = Essai::environnementApplication(maison_.chemin(), session.variable("DISPLAY"),
                                                         session.variable("DBUS_SESSION_BUS_ADDRESS"));
        for (const char* nom :
             {"WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP", "XAUTHORITY", "DBUS_SYSTEM_BUS_ADDRESS"})
            variables[nom] = session.variable(nom);
        Essai::ecrire(maison_ / "reglages/Zidedevovozez/preferences.json",
                      std::string("{\"appsDistrayantes\": [\"") + appDistrayante + "\"], \"demanderSiSur\": true}");
        processus_ = std::make_unique<Essai::Processus>(
            std::vector<std::string>{ZDZ_APPLICATION, "--essai-direct", std::to_string(secondes)}, variables,
            (maison_ / "application.log").string());
    }

    fs::path enCours() const { return maison_ / "donnees/Zidedevovozez/seance-en-cours.json"; }
    std::string journal() const { return Essai::lireTexte(maison_ / "application.log"); }

private:
    Essai::DossierTemporaire maison_;
    std::unique_ptr<Essai::Processus> processus_;
};

/// The running file's décrochages name the listed application: the distraction was recorded.
bool decrochageDe(const fs::path& enCours, const std::string& app)
{
    const std::string texte = Essai::lireTexte(enCours);
    const auto decrochages = texte.find("\"decrochages\"");
    return decrochages != std::string::npos && texte.find("\"" + app + "\"", decrochages) != std::string::npos;
}

/// Whether the breathing card ("Tu es sûr ?") is shown on the session's X server: a visible window of the
/// application as wide as the card with its margins.
bool carteRespirationVisible(SessionWayland& session)
{
    const std::map<std::string, std::string> x11{{"DISPLAY", session.variable("DISPLAY")},
                                                 {"XAUTHORITY", session.variable("XAUTHORITY")}};
    Essai::Processus recherche({"xdotool", "search", "--onlyvisible", "--class", "^Zidedevovozez$"}, x11);
    std::vector<std::string> fenetres;
    while (const auto ligne = recherche.lireLigne(2))
        fenetres.push_back(*ligne);
    for (const auto& fenetre : fenetres) {
        Essai::Processus geometrie({"xdotool", "getwindowgeometry", "--shell", fenetre}, x11);
        while (const auto ligne = geometrie.lireLigne(2))
            if (*ligne == "WIDTH=416") return true;
    }
    return false;
}

/// During work, a window of the listed application comes to the front (`ouvrir`): the running file records the
/// décrochage and the breathing card shows.
void verifierDecrochage(SessionWayland& session, const std::function<bool()>& ouvrir)
{
    ApplicationSurWayland application(session, 60);
    ASSERT_TRUE(Essai::patienter([&] { return fs::exists(application.enCours()); }, 20)) << application.journal();
    ASSERT_TRUE(ouvrir());
    EXPECT_TRUE(Essai::patienter([&] { return decrochageDe(application.enCours(), appDistrayante); }, 20))
        << Essai::lireTexte(application.enCours()) << application.journal();
    EXPECT_TRUE(Essai::patienter([&] { return carteRespirationVisible(session); }, 10))
        << "pas de carte « Tu es sûr ? »";
}

// --- KDE Plasma (KWin) ---

class KdeWayland : public testing::Test
{
protected:
    static void SetUpTestSuite() { session_ = SessionWayland::demarrer("kde", raison_).release(); }
    static void TearDownTestSuite()
    {
        delete session_;
        session_ = nullptr;
    }
    void SetUp() override
    {
        if (!session_) GTEST_SKIP() << raison_;
    }

    static SessionWayland* session_;
    static std::string raison_;
};

SessionWayland* KdeWayland::session_ = nullptr;
std::string KdeWayland::raison_;

TEST_F(KdeWayland, LeScriptKWinVoitUneFenetreWaylandNativeQueLeServeurXNeVoitPas)
{
    if (!gtk4PourPython()) GTEST_SKIP() << "GTK 4 pour Python est introuvable : pas de fenêtre Wayland native";
    auto resolveur = std::make_shared<Plateforme::ResolveurIdentite>(std::vector<fs::path>{});
    std::vector<std::unique_ptr<LecteurPremierPlan>> compositeur;
    compositeur.push_back(std::make_unique<Signaux::LecteurScriptKWin>(session_->bus()));
    Signaux::SourcePremierPlan source(std::make_unique<Signaux::LecteurPremierPlanX11>(
                                          Plateforme::ConnexionX11::ouvrir(session_->variable("DISPLAY"))),
                                      std::move(compositeur), resolveur);
    std::vector<Signaux::Releve> releves;
    source.demarrer([&](const Signaux::Releve& releve) { releves.push_back(releve); });
    ASSERT_TRUE(session_->ouvrirFenetre(appDistrayante));
    const auto attendue = Signaux::Releve::premierPlan(Signaux::FicheApp(appDistrayante, appDistrayante));
    EXPECT_TRUE(Essai::attendreQue([&] { return !releves.empty() && releves.back() == attendue; }, 20))
        << "la fenêtre Wayland native n'a jamais été vue devant";
    source.arreter();

    // The settings' menu of running applications offers it too, from KWin's list.
    Plateforme::ListeFenetresKWin liste(session_->bus());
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
    Plateforme::RaccourciGlobalPortail raccourci(session_->bus());
    int presses = 0;
    raccourci.definirAction([&] { ++presses; });
    std::vector<Plateforme::RaccourciGlobal::Inscription> changements;
    auto ecoute = raccourci.inscriptionChangee.connecter(
        [&](const Plateforme::RaccourciGlobal::Inscription& inscription) { changements.push_back(inscription); });
    ASSERT_EQ(raccourci.inscrire().etat, Plateforme::RaccourciGlobal::Inscription::Etat::enAttente);
    ASSERT_TRUE(Essai::attendreQue([&] { return !changements.empty(); }, 20)) << "le portail n'a pas répondu";
    ASSERT_TRUE(changements.back().estInscrite()) << changements.back().message;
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
    if (!gtk4PourPython()) GTEST_SKIP() << "GTK 4 pour Python est introuvable : pas de fenêtre Wayland native";
    verifierDecrochage(*session_, [] { return session_->ouvrirFenetre(appDistrayante); });
}

TEST_F(KdeWayland, LaMemeAppParXWaylandEstLeMemeDecrochage)
{
    if (!gtk4PourPython()) GTEST_SKIP() << "GTK 4 pour Python est introuvable : pas de fenêtre de l'app";
    verifierDecrochage(*session_, [] { return session_->ouvrirFenetre(appDistrayante, "x11"); });
}

// --- GNOME Shell ---

class GnomeWayland : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The extension, where the shell looks for the user's extensions, before the shell starts.
        session_ = SessionWayland::demarrer("gnome", raison_, [](const fs::path& maison) {
                       const auto dossier =
                           maison / ".local/share/gnome-shell/extensions" / Plateforme::ExtensionGnome::uuid;
                       fs::create_directories(dossier);
                       for (const char* fichier : {"metadata.json", "extension.js"})
                           fs::copy_file(fs::path(ZDZ_SOURCE_DIR) / "resources/gnome-shell" /
                                             Plateforme::ExtensionGnome::uuid / fichier,
                                         dossier / fichier);
                   }).release();
        if (!session_) return;
        // What `gnome-extensions enable` asks the shell, which knows its extensions a moment after it started.
        extensionActivee_ = Essai::attendreQue(
            [] {
                const auto activation =
                    session_->appeler(QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/gnome/Shell"),
                                      QStringLiteral("org.gnome.Shell.Extensions"), QStringLiteral("EnableExtension"),
                                      {QString::fromLatin1(Plateforme::ExtensionGnome::uuid)});
                if (activation.type() == QDBusMessage::ReplyMessage && activation.arguments().value(0).toBool())
                    return true;
                Essai::tourner(0.3);
                return false;
            },
            20);
    }
    static void TearDownTestSuite()
    {
        delete session_;
        session_ = nullptr;
    }
    void SetUp() override
    {
        if (!session_) GTEST_SKIP() << raison_;
    }

    /// Opens a native Wayland window, then presses Escape through Mutter's remote desktop: the overview the
    /// shell starts in closes, and the new window has the focus (a window opened by a test process carries no
    /// activation token, so GNOME would not give it the focus by itself).
    static bool ouvrirDevant(const std::string& appId, const std::string& backend = "wayland")
    {
        if (!session_->ouvrirFenetre(appId, backend)) return false;
        Essai::tourner(1.5);
        quitterLaVueDEnsemble();
        return true;
    }

    static void quitterLaVueDEnsemble()
    {
        const QString service = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
        const auto creation = session_->appeler(service, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"), service,
                                                QStringLiteral("CreateSession"));
        if (creation.type() != QDBusMessage::ReplyMessage) return;
        const QString bureau = creation.arguments().value(0).value<QDBusObjectPath>().path();
        const QString interface = service + QStringLiteral(".Session");
        session_->appeler(service, bureau, interface, QStringLiteral("Start"));
        for (const bool enfoncee : {true, false})
            session_->appeler(service, bureau, interface, QStringLiteral("NotifyKeyboardKeysym"),
                              {QVariant::fromValue(0xff1bu), enfoncee});
        Essai::tourner(0.5);
    }

    static SessionWayland* session_;
    static std::string raison_;
    static bool extensionActivee_;
};

SessionWayland* GnomeWayland::session_ = nullptr;
std::string GnomeWayland::raison_;
bool GnomeWayland::extensionActivee_ = false;

TEST_F(GnomeWayland, LExtensionLivreeDitLaFenetreWaylandDevantEtLaListeDesApplications)
{
    ASSERT_TRUE(extensionActivee_) << "le shell n'a pas activé l'extension livrée";
    if (!gtk4PourPython()) GTEST_SKIP() << "GTK 4 pour Python est introuvable : pas de fenêtre Wayland native";
    Signaux::LecteurExtensionGnome lecteur(session_->bus());
    Temoin temoin;
    lecteur.demarrer([&](const LecteurPremierPlan::Devant& devant) { temoin.vus.push_back(devant); });
    ASSERT_TRUE(Essai::attendreQue([&] { return !temoin.vus.empty(); }, 5)) << "l'extension ne répond pas";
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

    // The settings' menu of running applications offers it too, from the extension's list.
    Plateforme::ListeFenetresGnome liste(session_->bus());
    EXPECT_TRUE(Essai::attendreQue(
        [&] {
            const auto fenetres = liste.fenetresWayland();
            return std::find(fenetres.begin(), fenetres.end(), devant.indices) != fenetres.end();
        },
        5));
}

TEST_F(GnomeWayland, UneFenetreWaylandDUneAppListeeDevantPendantLeTravailEstUnDecrochage)
{
    ASSERT_TRUE(extensionActivee_) << "le shell n'a pas activé l'extension livrée";
    if (!gtk4PourPython()) GTEST_SKIP() << "GTK 4 pour Python est introuvable : pas de fenêtre Wayland native";
    verifierDecrochage(*session_, [] { return ouvrirDevant(appDistrayante); });
}

TEST_F(GnomeWayland, LaMemeAppParXWaylandEstLeMemeDecrochage)
{
    if (!gtk4PourPython()) GTEST_SKIP() << "GTK 4 pour Python est introuvable : pas de fenêtre de l'app";
    verifierDecrochage(*session_, [] { return ouvrirDevant(appDistrayante, "x11"); });
}

TEST_F(GnomeWayland, GnomeQuarantetroisNOffrePasLePortailDesRaccourcisGlobaux)
{
    Plateforme::RaccourciGlobalPortail raccourci(session_->bus());
    std::vector<Plateforme::RaccourciGlobal::Inscription> changements;
    auto ecoute = raccourci.inscriptionChangee.connecter(
        [&](const Plateforme::RaccourciGlobal::Inscription& inscription) { changements.push_back(inscription); });
    raccourci.inscrire();
    ASSERT_TRUE(Essai::attendreQue([&] { return !changements.empty(); }, 20));
    EXPECT_EQ(changements.back().etat, Plateforme::RaccourciGlobal::Inscription::Etat::sansService);
}

} // namespace
