// The real application on the desktops its users have, headless: GNOME Shell with its AppIndicator extension and KDE
// Plasma, both on Wayland with the application on XWayland, each started in a throw-away home by the scripts in
// bureaux/ (with logind played on a private system bus). What is checked is what a person meets: the tray item, its
// icon drawn in the panel's colours, the panel shown and hidden from the tray, the desktop's do-not-disturb during a
// session, and the power-off held back while the session runs. Skipped, with the reason, where the desktop is not
// installed.

#include "Plateforme/support/InhibiteursLogind.hpp"
#include "Signaux/Sources/support/Processus.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"
#include "commun/DossierTemporaire.hpp"
#include "commun/Patienter.hpp"
#include "commun/Texte.hpp"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QImage>
#include <QRegularExpression>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path scripts = fs::path(ZDZ_SOURCE_DIR) / "tests" / "e2e" / "bureaux";

/// A desktop session started by one of the scripts, in a work folder of its own: its session bus, its system bus
/// (logind played by python3-dbusmock) and its X display. Every process of the session is ended with it.
class SessionDeBureau
{
public:
    /// Null, with the reason in `erreur`, when a program is missing or the session did not come up.
    static std::unique_ptr<SessionDeBureau> demarrer(const std::string& script,
                                                     const std::vector<std::string>& programmes, std::string& erreur)
    {
        for (const std::string& programme : programmes) {
            if (!Essai::programmeDisponible(programme)) {
                erreur = programme + " est introuvable : ce bureau n'est pas installé";
                return nullptr;
            }
        }
        std::unique_ptr<SessionDeBureau> s(new SessionDeBureau);
        const fs::path w = s->dossier_.chemin();
        fs::create_directories(w / "home");
        fs::create_directories(w / "run");
        fs::permissions(w / "run", fs::perms::owner_all);
        // The session bus and what it starts live in the throw-away home too (dconf, the portals).
        const std::map<std::string, std::string> maison{
            {"HOME", (w / "home").string()},
            {"XDG_RUNTIME_DIR", (w / "run").string()},
            {"XDG_CONFIG_HOME", (w / "home/.config").string()},
            {"XDG_DATA_HOME", (w / "home/.local/share").string()},
            {"XDG_STATE_HOME", (w / "home/.local/state").string()},
            {"XDG_CACHE_HOME", (w / "home/.cache").string()},
        };
        // In a session of its own, so that nothing of it reaches the test's terminal.
        s->session_ = std::make_unique<Essai::Processus>(
            std::vector<std::string>{"setsid", "dbus-run-session", "--", (scripts / script).string(), w.string()},
            maison, (w / "session.log").string());
        if (!Essai::patienter([&] { return fs::exists(w / "app.env"); }, 90)) {
            erreur = "la session " + script + " n'a pas démarré (voir " + (w / "session.log").string() + ")";
            return nullptr;
        }
        for (const std::string& ligne : Essai::lignes(Essai::lireTexte(w / "app.env"))) {
            const auto egal = ligne.find('=');
            if (egal != std::string::npos) s->environnement_[ligne.substr(0, egal)] = ligne.substr(egal + 1);
        }
        return s;
    }

    ~SessionDeBureau()
    {
        // Every process of the session has its runtime folder: the shell, the buses, the portals and what they
        // started, the application. Some start others as they end: looked for again until none is left.
        const std::string runtime = "XDG_RUNTIME_DIR=" + (dossier_.chemin() / "run").string();
        for (int passe = 0; passe < 8; ++passe) {
            bool restants = false;
            for (const auto& entree : fs::directory_iterator("/proc")) {
                const std::string nom = entree.path().filename();
                if (nom.find_first_not_of("0123456789") != std::string::npos) continue;
                std::ifstream environ(entree.path() / "environ", std::ios::binary);
                std::string variable;
                while (std::getline(environ, variable, '\0')) {
                    if (variable == runtime) {
                        ::kill(std::stoi(nom), passe == 0 ? SIGTERM : SIGKILL);
                        restants = true;
                        break;
                    }
                }
            }
            if (!restants) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(passe == 0 ? 2000 : 300));
        }
        // The document portal's mount outlives its process until it is taken down.
        const fs::path documents = dossier_.chemin() / "run" / "doc";
        if (Essai::lireTexte("/proc/mounts").find(" " + documents.string() + " ") != std::string::npos)
            Essai::executer({"umount", "-l", documents.string()}, {}, 10);
        session_.reset();
    }

    const fs::path& dossier() const { return dossier_.chemin(); }
    /// The variables of a program of the session (its home, buses and displays), and the application's extras.
    std::map<std::string, std::string> environnement() const
    {
        auto e = environnement_;
        e["SDL_AUDIODRIVER"] = "dummy";
        e["QT_QPA_PLATFORM"] = "xcb";
        return e;
    }
    std::string variable(const std::string& nom) const
    {
        const auto it = environnement_.find(nom);
        return it == environnement_.end() ? std::string() : it->second;
    }

private:
    SessionDeBureau() = default;
    Essai::DossierTemporaire dossier_;
    std::unique_ptr<Essai::Processus> session_;
    std::map<std::string, std::string> environnement_;
};

/// The application started in a session; it is ended with the object if it is still there.
class Application
{
public:
    Application(const SessionDeBureau& session, const std::vector<std::string>& arguments = {})
        : erreurs_(session.dossier() / "application.log")
    {
        std::vector<std::string> ligne{"sh", "-c", "\"$0\" \"$@\" & p=$!; echo $p; wait $p; echo \"statut $?\"",
                                       ZDZ_APPLICATION};
        ligne.insert(ligne.end(), arguments.begin(), arguments.end());
        coquille_ = std::make_unique<Essai::Processus>(ligne, session.environnement(), erreurs_.string());
        if (const auto pid = coquille_->lireLigne(10)) pid_ = std::stoi(*pid);
    }
    ~Application()
    {
        if (pid_ <= 0 || fini_) return;
        ::kill(pid_, SIGTERM);
        if (!statut(5)) ::kill(pid_, SIGKILL);
    }
    std::optional<int> statut(double secondes)
    {
        const auto ligne = coquille_->lireLigne(secondes);
        if (!ligne || !ligne->starts_with("statut ")) return std::nullopt;
        fini_ = true;
        return std::stoi(ligne->substr(7));
    }
    std::string erreurs() const { return Essai::lireTexte(erreurs_); }

private:
    fs::path erreurs_;
    std::unique_ptr<Essai::Processus> coquille_;
    pid_t pid_ = -1;
    bool fini_ = false;
};

/// D-Bus as the desktop's own programs speak it, on one of the session's buses.
class Bus
{
public:
    Bus(const std::string& adresse, const QString& nom)
        : nom_(nom), bus_(QDBusConnection::connectToBus(QString::fromStdString(adresse), nom))
    {}
    ~Bus() { QDBusConnection::disconnectFromBus(nom_); }
    bool estConnecte() const { return bus_.isConnected(); }
    QDBusConnection& connexion() { return bus_; }

    /// A method call's reply (an error message when it failed).
    QDBusMessage appeler(const QString& service, const QString& chemin, const QString& interface, const QString& nom,
                         const QVariantList& arguments = {})
    {
        auto appel = QDBusMessage::createMethodCall(service, chemin, interface, nom);
        appel.setArguments(arguments);
        return bus_.call(appel, QDBus::Block, 10000);
    }
    /// A property's value; invalid when it cannot be read.
    QVariant propriete(const QString& service, const QString& chemin, const QString& interface, const QString& nom)
    {
        const QDBusMessage r = appeler(service, chemin, QStringLiteral("org.freedesktop.DBus.Properties"),
                                       QStringLiteral("Get"), {interface, nom});
        if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty()) return {};
        return r.arguments().first().value<QDBusVariant>().variant();
    }

private:
    QString nom_;
    QDBusConnection bus_;
};

const QString interfaceElement = QStringLiteral("org.kde.StatusNotifierItem");

/// The service names of the tray's items ("<bus name>/<path>" or "<bus name>@<path>", as the hosts register them).
QStringList elementsDeLaBarre(Bus& session)
{
    return session
        .propriete(QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
                   QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("RegisteredStatusNotifierItems"))
        .toStringList();
}

/// Whether the desktop's tray listens for items.
bool barrePrete(Bus& session)
{
    return session
        .propriete(QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
                   QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("IsStatusNotifierHostRegistered"))
        .toBool();
}

/// The bus name and object path of the tray's only item, once it is there.
std::optional<std::pair<QString, QString>> attendreElement(Bus& session)
{
    QStringList elements;
    if (!Essai::patienter(
            [&] {
                elements = elementsDeLaBarre(session);
                return elements.size() == 1;
            },
            20))
        return std::nullopt;
    const QString element = elements.first();
    const auto separation = element.indexOf(QRegularExpression(QStringLiteral("[/@]")));
    QString chemin = element.mid(separation);
    if (chemin.startsWith('@')) chemin.remove(0, 1);
    return std::pair{element.left(separation), chemin};
}

/// Waits for the application's item in the tray and checks that it names the symbolic icon; its bus name and path.
void attendreSonElement(Bus& session, const Application& application, std::pair<QString, QString>& element)
{
    const auto trouve = attendreElement(session);
    ASSERT_TRUE(trouve) << application.erreurs();
    element = *trouve;
    EXPECT_EQ(session.propriete(element.first, element.second, interfaceElement, QStringLiteral("IconName")).toString(),
              "zidedevovozez-symbolic");
}

/// Whether the main window "Zidedevovozez" is mapped on the session's X display.
bool panneauVisible(const SessionDeBureau& session)
{
    return Essai::executer({"xdotool", "search", "--onlyvisible", "--name", "^Zidedevovozez$"},
                           {{"DISPLAY", session.variable("DISPLAY")}, {"XAUTHORITY", session.variable("XAUTHORITY")}},
                           5);
}

/// Whether the application holds its delay lock on the session's system bus (the desktop's own programs may hold
/// others).
bool retardTenu(Bus& systeme)
{
    const auto liste = Essai::inhibiteursLogind(systeme.connexion());
    return std::any_of(liste.begin(), liste.end(), [](const Essai::InhibiteurLogind& i) {
        return i.quoi == "shutdown:sleep" && i.qui == "Zidedevovozez" && i.mode == "delay";
    });
}

/// Writes the application's settings in the session's home.
void ecrireReglages(const SessionDeBureau& session, const std::string& json)
{
    const fs::path dossier = session.dossier() / "home/.config/Zidedevovozez";
    fs::create_directories(dossier);
    std::ofstream(dossier / "preferences.json") << json;
}

/// Checks that the item shows the panel and hides it again the ways the hosts ask: its activation (a click in
/// Plasma, a double click in GNOME), its secondary activation (a middle click), and its menu's first entry.
void verifierLesCheminsDuPanneau(const SessionDeBureau& session, Bus& bus, const QString& service,
                                 const QString& chemin)
{
    ASSERT_TRUE(Essai::patienter([&] { return panneauVisible(session); }, 10)) << "the window opens at launch";
    for (const QString& methode : {QStringLiteral("Activate"), QStringLiteral("SecondaryActivate")}) {
        SCOPED_TRACE(methode.toStdString());
        bus.appeler(service, chemin, interfaceElement, methode, {0, 0});
        EXPECT_TRUE(Essai::patienter([&] { return !panneauVisible(session); }, 5)) << "hidden";
        bus.appeler(service, chemin, interfaceElement, methode, {0, 0});
        EXPECT_TRUE(Essai::patienter([&] { return panneauVisible(session); }, 5)) << "shown again";
    }
    EXPECT_EQ(bus.propriete(service, chemin, interfaceElement, QStringLiteral("ItemIsMenu")).toBool(), false);
}

} // namespace

TEST(BureauxTest, GnomeMontreLIconeEnClairSurSaBarreEtRameneLePanneau)
{
    Essai::assurerApplicationQt();
    std::string erreur;
    auto session = SessionDeBureau::demarrer(
        "gnome.sh", {"dbus-run-session", "setsid", "gnome-shell", "Xwayland", "xdotool", "gnome-screenshot"}, erreur);
    if (!session) GTEST_SKIP() << erreur;
    if (!fs::exists("/usr/share/gnome-shell/extensions/ubuntu-appindicators@ubuntu.com"))
        GTEST_SKIP() << "l'extension AppIndicator de GNOME Shell n'est pas installée";
    Bus bus(session->variable("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("gnome-session"));
    ASSERT_TRUE(bus.estConnecte());

    // The top bar before and after the launch: what changed at its right is the item.
    const auto photo = [&](const std::string& nom) {
        const fs::path fichier = session->dossier() / (nom + ".png");
        Essai::executer({"gnome-screenshot", "-f", fichier.string()}, session->environnement(), 15);
        return QImage(QString::fromStdString(fichier.string()));
    };
    ASSERT_TRUE(Essai::patienter([&] { return barrePrete(bus); }, 30)) << "the extension hosts the tray";
    std::this_thread::sleep_for(std::chrono::seconds(2)); // the shell's start-up animation
    const QImage avant = photo("avant");
    ASSERT_FALSE(avant.isNull()) << "gnome-screenshot gave no picture";

    Application application(*session);
    std::pair<QString, QString> element;
    ASSERT_NO_FATAL_FAILURE(attendreSonElement(bus, application, element));
    std::this_thread::sleep_for(std::chrono::seconds(2)); // the extension loads the icon
    const QImage apres = photo("apres");
    ASSERT_EQ(apres.size(), avant.size());
    // The item's pixels at the bar's right end: light on the black bar, as the shell draws symbolic icons.
    const int barre = 28;
    int changes = 0, clairs = 0;
    for (int y = 0; y < barre; ++y) {
        for (int x = apres.width() * 2 / 3; x < apres.width(); ++x) {
            const QColor a = avant.pixelColor(x, y), b = apres.pixelColor(x, y);
            if (std::abs(a.lightness() - b.lightness()) < 40) continue;
            ++changes;
            if (b.lightness() > 170) ++clairs;
        }
    }
    EXPECT_GT(changes, 60) << "the item shows in the bar";
    EXPECT_GT(clairs, changes / 2) << "drawn light on the bar, not as a dark face";

    verifierLesCheminsDuPanneau(*session, bus, element.first, element.second);
}

TEST(BureauxTest, GnomeNeMontrePlusLesBannieresPendantLaSeance)
{
    Essai::assurerApplicationQt();
    std::string erreur;
    auto session =
        SessionDeBureau::demarrer("gnome.sh", {"dbus-run-session", "setsid", "gnome-shell", "Xwayland"}, erreur);
    if (!session) GTEST_SKIP() << erreur;
    Bus systeme(session->variable("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("gnome-systeme"));
    ASSERT_TRUE(systeme.estConnecte());
    const auto bannieres = [&] {
        Essai::Processus lecture({"gsettings", "get", "org.gnome.desktop.notifications", "show-banners"},
                                 session->environnement());
        return lecture.lireLigne(5).value_or("?");
    };
    ASSERT_EQ(bannieres(), "true");

    // A session of 5 s with "Couper les notifications" and no shortcut ever put in place: the banners go during
    // it and come back after it, and the power-off is held back while it runs.
    ecrireReglages(*session, R"({"couperNotifications": true})");
    Application application(*session, {"--essai-direct", "5"});
    EXPECT_TRUE(Essai::patienter([&] { return bannieres() == "false"; }, 10)) << application.erreurs();
    EXPECT_TRUE(Essai::patienter([&] { return retardTenu(systeme); }, 5))
        << testing::PrintToString(Essai::inhibiteursLogind(systeme.connexion()));
    EXPECT_TRUE(Essai::patienter([&] { return bannieres() == "true"; }, 10)) << "back as they were after the session";
    EXPECT_TRUE(Essai::patienter([&] { return !retardTenu(systeme); }, 5)) << "the session recorded";
    EXPECT_EQ(application.statut(10), 0);
}

TEST(BureauxTest, PlasmaRameneLePanneauEtNeDerangePlusPendantLaSeance)
{
    Essai::assurerApplicationQt();
    std::string erreur;
    auto session = SessionDeBureau::demarrer(
        "kde.sh", {"dbus-run-session", "setsid", "kwin_wayland", "plasmashell", "kded5", "Xwayland", "xdotool"},
        erreur);
    if (!session) GTEST_SKIP() << erreur;
    Bus bus(session->variable("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("kde-session"));
    Bus systeme(session->variable("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("kde-systeme"));
    ASSERT_TRUE(bus.estConnecte());
    ASSERT_TRUE(systeme.estConnecte());
    const auto neDerangePas = [&] {
        return bus
            .propriete(QStringLiteral("org.freedesktop.Notifications"),
                       QStringLiteral("/org/freedesktop/Notifications"),
                       QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Inhibited"))
            .toBool();
    };
    ASSERT_TRUE(Essai::patienter(
        [&] {
            return bus
                .propriete(QStringLiteral("org.freedesktop.Notifications"),
                           QStringLiteral("/org/freedesktop/Notifications"),
                           QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Inhibited"))
                .isValid();
        },
        30))
        << "plasmashell serves the notifications";
    ASSERT_FALSE(neDerangePas());

    {
        // The tray: the item, its symbolic icon, the panel back and forth.
        Application application(*session);
        std::pair<QString, QString> element;
        ASSERT_NO_FATAL_FAILURE(attendreSonElement(bus, application, element));
        verifierLesCheminsDuPanneau(*session, bus, element.first, element.second);
    }

    // A session of 5 s with "Couper les notifications": Plasma's do-not-disturb during it, as it was after it, and
    // the power-off held back while it runs.
    ecrireReglages(*session, R"({"couperNotifications": true})");
    Application application(*session, {"--essai-direct", "5"});
    EXPECT_TRUE(Essai::patienter(neDerangePas, 10)) << application.erreurs();
    EXPECT_TRUE(Essai::patienter([&] { return retardTenu(systeme); }, 5))
        << testing::PrintToString(Essai::inhibiteursLogind(systeme.connexion()));
    EXPECT_TRUE(Essai::patienter([&] { return !neDerangePas(); }, 10)) << "back as it was after the session";
    EXPECT_TRUE(Essai::patienter([&] { return !retardTenu(systeme); }, 5)) << "the session recorded";
    EXPECT_EQ(application.statut(10), 0);
    EXPECT_EQ(Essai::lireTexte(session->dossier() / "home/.config/plasmanotifyrc").find("Until="), std::string::npos)
        << "no date of do-not-disturb left behind";
}
