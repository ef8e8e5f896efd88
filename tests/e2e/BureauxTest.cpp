// The real application on the desktops its users have, headless: GNOME Shell with its AppIndicator extension and KDE
// Plasma, both on Wayland with the application on XWayland, each started in a throw-away home by `SessionDeBureau`
// (with logind played on a private system bus). What is checked is what a person meets: the tray item, its icon
// drawn in the panel's colours, the panel shown and hidden from the tray, the desktop's do-not-disturb during a
// session, and the power-off held back while the session runs. Skipped, with the reason, where the desktop is not
// installed.

#include "Plateforme/support/InhibiteursLogind.hpp"
#include "Signaux/Sources/support/Processus.hpp"
#include "commun/Patienter.hpp"
#include "commun/Texte.hpp"
#include "e2e/AidesBureaux.hpp"
#include "e2e/support/SessionDeBureau.hpp"

#include <QImage>
#include <QRegularExpression>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Essai::SessionDeBureau;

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
        coquille_ =
            session.lancer(ligne, {{"SDL_AUDIODRIVER", "dummy"}, {"QT_QPA_PLATFORM", "xcb"}}, erreurs_.string());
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

const QString interfaceElement = QStringLiteral("org.kde.StatusNotifierItem");

/// The service names of the tray's items ("<bus name>/<path>" or "<bus name>@<path>", as the hosts register them).
QStringList elementsDeLaBarre(SessionDeBureau& session)
{
    return session
        .propriete(QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
                   QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("RegisteredStatusNotifierItems"))
        .toStringList();
}

/// Whether the desktop's tray listens for items.
bool barrePrete(SessionDeBureau& session)
{
    return session
        .propriete(QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
                   QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("IsStatusNotifierHostRegistered"))
        .toBool();
}

/// The bus name and object path of the tray's only item, once it is there.
std::optional<std::pair<QString, QString>> attendreElement(SessionDeBureau& session)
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
void attendreSonElement(SessionDeBureau& session, const Application& application, std::pair<QString, QString>& element)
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
    return session.executer({"xdotool", "search", "--onlyvisible", "--name", "^Zidedevovozez$"}, 5);
}

/// Whether the application holds its delay lock on the session's system bus (the desktop's own programs may hold
/// others).
bool retardTenu(SessionDeBureau& session)
{
    const auto liste = Essai::inhibiteursLogind(session.systeme());
    return std::any_of(liste.begin(), liste.end(), [](const Essai::InhibiteurLogind& i) {
        return i.quoi == "shutdown:sleep" && i.qui == "Zidedevovozez" && i.mode == "delay";
    });
}

/// Writes the application's settings in the session's home.
void ecrireReglages(const SessionDeBureau& session, const std::string& json)
{
    const fs::path dossier = session.dossiers().configuration / "Zidedevovozez";
    fs::create_directories(dossier);
    std::ofstream(dossier / "preferences.json") << json;
}

/// Whether the main window holds the keyboard on the session's X display.
bool panneauDevant(const SessionDeBureau& session)
{
    const auto panneau =
        session.lancer({"xdotool", "search", "--onlyvisible", "--name", "^Zidedevovozez$"})->lireLigne(5);
    return panneau && session.lancer({"xdotool", "getactivewindow"})->lireLigne(5) == panneau;
}

/// Checks that the item brings the panel forward and hides it again the ways the hosts ask: its activation (a click in
/// Plasma, a double click in GNOME), its secondary activation (a middle click), and its menu's first entry.
void verifierLesCheminsDuPanneau(SessionDeBureau& session, const QString& service, const QString& chemin)
{
    ASSERT_TRUE(Essai::patienter([&] { return panneauVisible(session); }, 10)) << "the window opens at launch";
    const auto appeler = [&](const QString& methode) {
        session.appeler(service, chemin, interfaceElement, methode, {0, 0});
    };
    ASSERT_TRUE(Essai::patienter([&] { return panneauDevant(session); }, 10)) << "the window opens in front";
    for (const QString& methode : {QStringLiteral("Activate"), QStringLiteral("SecondaryActivate")}) {
        SCOPED_TRACE(methode.toStdString());
        appeler(methode);
        EXPECT_TRUE(Essai::patienter([&] { return !panneauVisible(session); }, 5)) << "in front: hidden";
        appeler(methode);
        EXPECT_TRUE(Essai::patienter([&] { return panneauDevant(session); }, 5)) << "hidden: back in front";
    }
    EXPECT_EQ(session.propriete(service, chemin, interfaceElement, QStringLiteral("ItemIsMenu")).toBool(), false);
}

} // namespace

TEST(BureauxTest, GnomeMontreLIconeEnClairSurSaBarreEtRameneLePanneau)
{
    if (const auto absent = SessionDeBureau::absent(SessionDeBureau::Bureau::gnome, {"xdotool", "gnome-screenshot"}))
        GTEST_SKIP() << *absent;
    if (!fs::exists("/usr/share/gnome-shell/extensions/ubuntu-appindicators@ubuntu.com"))
        GTEST_SKIP() << "l'extension AppIndicator de GNOME Shell n'est pas installée";
    std::string erreur;
    auto session = SessionDeBureau::demarrer(SessionDeBureau::Bureau::gnome, erreur);
    ASSERT_TRUE(session) << erreur;

    // The top bar before and after the launch: what changed at its right is the item. A picture takes a second,
    // but the first one, while eight shells start on eight busy processors, took up to 27 s: the bound is for a
    // hang. gnome-screenshot is kept from starting the virtual file system's daemon and the portal on the session's
    // bus: a screenshot needs neither, and each costs seconds to start on a busy machine.
    const auto photo = [&](const std::string& nom) {
        const fs::path fichier = session->dossier() / (nom + ".png");
        const fs::path journal = session->dossier() / (nom + ".log");
        const bool fini = session->executer({"gnome-screenshot", "-f", fichier.string()}, 60,
                                            {{"GIO_USE_VFS", "local"}, {"HDY_DISABLE_PORTAL", "1"}}, journal.string());
        const QImage image(QString::fromStdString(fichier.string()));
        EXPECT_FALSE(image.isNull()) << "gnome-screenshot gave no picture ("
                                     << (fini ? "it ended well" : "it failed or did not end in 60 s")
                                     << "): " << Essai::lireTexte(journal);
        return image;
    };
    ASSERT_TRUE(Essai::patienter([&] { return barrePrete(*session); }, 30)) << "the extension hosts the tray";
    std::this_thread::sleep_for(std::chrono::seconds(2)); // the shell's start-up animation
    const QImage avant = photo("avant");
    ASSERT_FALSE(avant.isNull());

    Application application(*session);
    std::pair<QString, QString> element;
    ASSERT_NO_FATAL_FAILURE(attendreSonElement(*session, application, element));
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

    // Out of the overview the shell starts in, where no window can have the keyboard.
    Essai::quitterLaVueDEnsemble(*session);
    verifierLesCheminsDuPanneau(*session, element.first, element.second);

    // Another application in front, where the user has just typed: the item's click brings the panel forward all the
    // same. The click reaches the application over D-Bus, without the time of the user's last input: asked as an
    // application asks, the shell would take the request for one stealing the focus, and only say the panel is
    // ready.
    if (!Essai::gtk4PourPython()) GTEST_SKIP() << "GTK 4 pour Python est introuvable : pas d'autre application";
    const fs::path montree = session->dossier() / "autre.montree";
    const auto autre = Essai::lancerFenetre(*session, "org.exemple.Autre", montree);
    ASSERT_TRUE(Essai::patienter([&] { return fs::exists(montree); }, 30))
        << "l'autre application ne s'est pas ouverte";
    ASSERT_TRUE(Essai::patienter([&] { return !panneauDevant(*session); }, 10));
    Essai::taperSurGnome(*session, 'a');
    session->appeler(element.first, element.second, interfaceElement, QStringLiteral("Activate"), {0, 0});
    EXPECT_TRUE(Essai::patienter([&] { return panneauDevant(*session); }, 10)) << "brought in front of the other";
}

TEST(BureauxTest, GnomeNeMontrePlusLesBannieresPendantLaSeance)
{
    if (const auto absent = SessionDeBureau::absent(SessionDeBureau::Bureau::gnome)) GTEST_SKIP() << *absent;
    std::string erreur;
    auto session = SessionDeBureau::demarrer(SessionDeBureau::Bureau::gnome, erreur);
    ASSERT_TRUE(session) << erreur;
    const auto bannieres = [&] {
        const auto lecture = session->lancer({"gsettings", "get", "org.gnome.desktop.notifications", "show-banners"});
        return lecture->lireLigne(5).value_or("?");
    };
    ASSERT_EQ(bannieres(), "true");

    // A session of 20 s with "Couper les notifications" and no shortcut ever put in place: the power-off is held
    // back while it runs, the banners go during it and come back after it. On a busy machine the application can
    // take long to start: the banners are looked at once the session holds the power-off back. The script that
    // turns them off starts a handful of programs, each slow to start there: the session is long enough for it.
    ecrireReglages(*session, R"({"couperNotifications": true})");
    Application application(*session, {"--essai-direct", "20"});
    EXPECT_TRUE(Essai::patienter([&] { return retardTenu(*session); }, 30))
        << testing::PrintToString(Essai::inhibiteursLogind(session->systeme())) << application.erreurs();
    EXPECT_TRUE(Essai::patienter([&] { return bannieres() == "false"; }, 15)) << application.erreurs();
    EXPECT_TRUE(Essai::patienter([&] { return bannieres() == "true"; }, 30)) << "back as they were after the session";
    EXPECT_TRUE(Essai::patienter([&] { return !retardTenu(*session); }, 10)) << "the session recorded";
    EXPECT_EQ(application.statut(10), 0) << application.erreurs();
}

TEST(BureauxTest, PlasmaRameneLePanneauEtNeDerangePlusPendantLaSeance)
{
    if (const auto absent = SessionDeBureau::absent(SessionDeBureau::Bureau::plasma, {"xdotool"}))
        GTEST_SKIP() << *absent;
    std::string erreur;
    auto session = SessionDeBureau::demarrer(SessionDeBureau::Bureau::plasma, erreur);
    ASSERT_TRUE(session) << erreur;
    const auto neDerangePas = [&] {
        return session
            ->propriete(QStringLiteral("org.freedesktop.Notifications"),
                        QStringLiteral("/org/freedesktop/Notifications"),
                        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Inhibited"))
            .toBool();
    };
    ASSERT_TRUE(Essai::patienter(
        [&] {
            return session
                ->propriete(QStringLiteral("org.freedesktop.Notifications"),
                            QStringLiteral("/org/freedesktop/Notifications"),
                            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Inhibited"))
                .isValid();
        },
        30))
        << "plasmashell serves the notifications";
    ASSERT_TRUE(barrePrete(*session)) << "plasmashell hosts the tray";
    ASSERT_FALSE(neDerangePas());

    {
        // The tray: the item, its symbolic icon, the panel back and forth.
        Application application(*session);
        std::pair<QString, QString> element;
        ASSERT_NO_FATAL_FAILURE(attendreSonElement(*session, application, element));
        verifierLesCheminsDuPanneau(*session, element.first, element.second);
    }

    // A session with "Couper les notifications": the power-off held back while it runs, Plasma's do-not-disturb
    // during it, as it was after it. On a busy machine the application can take long to start: the do-not-disturb
    // is looked at once the session holds the power-off back. It shows seconds later: the session's first script
    // runs three of KDE's programs, then plasmashell reads its settings again (5 to 8 s, with six Plasma sessions
    // started side by side on eight busy processors). The session lasts long enough for it to show while it runs,
    // and for it to go when it ends.
    constexpr int dureeDeLaSeance = 15;
    ecrireReglages(*session, R"({"couperNotifications": true})");
    Application application(*session, {"--essai-direct", std::to_string(dureeDeLaSeance)});
    EXPECT_TRUE(Essai::patienter([&] { return retardTenu(*session); }, 30))
        << testing::PrintToString(Essai::inhibiteursLogind(session->systeme())) << application.erreurs();
    EXPECT_TRUE(Essai::patienter(neDerangePas, dureeDeLaSeance))
        << "Plasma never went into do-not-disturb during the session\n"
        << application.erreurs();
    EXPECT_TRUE(Essai::patienter([&] { return !neDerangePas(); }, dureeDeLaSeance + 10))
        << "back as it was after the session";
    EXPECT_TRUE(Essai::patienter([&] { return !retardTenu(*session); }, 10)) << "the session recorded";
    EXPECT_EQ(application.statut(10), 0) << application.erreurs();
    EXPECT_EQ(Essai::lireTexte(session->dossiers().configuration / "plasmanotifyrc").find("Until="), std::string::npos)
        << "no date of do-not-disturb left behind";
}
