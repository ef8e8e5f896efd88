// The desktop's services the application calls, as they really answer: missing, answering with an error, answering
// 5 s late, never answering, or gone and back during a session. One run of the real application per case, every
// service in that case at once: logind on the system bus; the desktop portal (appearance, global shortcuts), the
// tray's StatusNotifierWatcher, Mutter's idle monitor, KWin's scripting and the shipped GNOME Shell extension on
// the session bus, all played by tests/commun/bus/service-factice.py the way the application sees them on a
// GNOME or Plasma Wayland session (XWayland played by Xvfb with Openbox); and the programs the do-not-disturb
// shortcuts call, played by tests/e2e/services/programme-factice. The run is the developer scenario
// "--essai-direct" (a session from the launch), ended by SIGTERM as a user who quits.
//
// What each case checks, from outside the application:
// - no call repeated faster than a backoff: every call is counted on both buses (dbus-monitor) and in the programs'
//   log, member by member, over the whole run;
// - the main thread is never held up: tests/e2e/services/SondeBoucle.cpp, preloaded into the application, times
//   its event loop;
// - the processor at rest: the application's and both bus daemons' time over the session;
// - a service that comes back is called again (the lock asked for, the script loaded, the hot key bound and
//   working...);
// - the hot key, held by another X client so that only the portal could give it, is said to be unavailable once.

#include "Plateforme/support/ApplicationSurBureau.hpp"
#include "Plateforme/support/BureauX11DeTest.hpp"
#include "Plateforme/support/ClavierDeTest.hpp"
#include "Signaux/Sources/support/EspionDBus.hpp"
#include "Signaux/Sources/support/Processus.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"
#include "Sons/support/ServeursDeSon.hpp"
#include "commun/DossierTemporaire.hpp"
#include "commun/Patienter.hpp"
#include "commun/Texte.hpp"
#include "e2e/support/ProgrammesFactices.hpp"
#include "e2e/support/ServiceFactice.hpp"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

namespace fs = std::filesystem;
using Horloge = std::chrono::steady_clock;
using Maniere = Essai::ServiceFactice::Maniere;

/// The X keysym of the hot key's letter.
constexpr xcb_keysym_t lettreP = 0x0070;

/// What every service does during one run: how the fakes answer, if they are there at all, and the programs
/// alike; with `revient`, they answer well, leave during the session, and come back.
struct Cas
{
    const char* nom;
    std::optional<Maniere> services;
    const char* programmes;
    bool programmesPresents;
    bool revient;
};

const Cas lesCas[] = {
    {"absent", std::nullopt, "ok", false, false},       // nobody owns the names; no program is installed
    {"erreur", Maniere::erreur, "erreur", true, false}, // every call is refused, every program fails
    {"lent", Maniere::lent, "lent", true, false},       // every answer comes after 5 s
    {"muet", Maniere::muet, "muet", true, false},       // the names are owned, nothing ever answers
    {"revient", Maniere::ok, "ok", true, true},         // all well, then gone for a while, then back
};

/// Names the case in the tests' listing.
void PrintTo(const Cas& cas, std::ostream* sortie)
{
    *sortie << cas.nom;
}

/// One service of the table: where the application reaches it, and the call that shows the application uses it
/// again once it is back.
struct Service
{
    const char* nom;
    bool busSysteme;
    const char* destination;
    /// The calls that are this service's (the portal holds two); empty: every call to the name.
    std::vector<std::string> interfaces;
    const char* retour;
};

const std::vector<Service>& services()
{
    static const std::vector<Service> liste{
        {"logind (verrou de mise en veille)", true, "org.freedesktop.login1", {}, "Inhibit"},
        {"portail : apparence", false, "org.freedesktop.portal.Desktop", {"org.freedesktop.portal.Settings"}, "Read"},
        {"portail : raccourcis globaux",
         false,
         "org.freedesktop.portal.Desktop",
         {"org.freedesktop.portal.GlobalShortcuts", "org.freedesktop.portal.Session"},
         "BindShortcuts"},
        {"barre d'état (StatusNotifierWatcher)",
         false,
         "org.kde.StatusNotifierWatcher",
         {},
         "RegisterStatusNotifierItem"},
        {"inactivité de Mutter", false, "org.gnome.Mutter.IdleMonitor", {}, "GetIdletime"},
        {"script de KWin", false, "org.kde.KWin", {}, "loadScript"},
        {"extension GNOME Shell", false, "org.gnome.Shell", {}, "Lire"},
    };
    return liste;
}

/// The roles of the fake on each bus.
const std::vector<std::string> rolesSysteme{"logind"};
const std::vector<std::string> rolesSession{"portail", "barre", "mutter", "kwin", "gnome"};

/// The session's span: from the event loop's first turn (the session starts with the launch) to the end the test
/// asks for, as a user who quits (SIGTERM ends and records the session, then the application).
constexpr double dureeSeance = 12;
/// The session runs longer than any case; the test ends it.
constexpr int dureeDemandee = 300;
/// Gone and back: how long the services stay away, and how long they are then given to be called again.
constexpr double absence = 3;
constexpr double delaiRetour = 12;
/// How long the start may take before the loop's first turn: tens of seconds where it blocks on services.
constexpr double limitePremierTour = 90;
/// The processor is measured over the session from this many seconds after the first turn: the start's animations
/// are over.
constexpr double debutMesure = 4;

/// Calls of one member that one run may hold: retries a second apart at first, each wait twice the one before (0,
/// 1, 3, 7 s: four in a session of `dureeSeance`), and one call made for another reason (a second reader, the exit).
/// A poll once a second makes a dozen, a retry at once thousands.
constexpr std::size_t appelsMaximaux = 5;
/// The longest hold-up of the event loop after its first turn, and of the start-up until then: a blocking call on a
/// service that answers in 5 s, or never, goes past either. The goal is 50 ms; these bounds leave room for a
/// loaded machine, and the loop's hold-up is counted beyond what a thread that only sleeps suffered meanwhile (on a
/// machine whose processors are all busy, no thread of the process runs for a while).
constexpr long arretMaximalMs = 1000;
constexpr long demarrageMaximalMs = 5000;
/// The share of one processor over the session: the application (drawing the mascot included) and each bus daemon.
/// A retry at once costs the application a third of a processor and the bus daemon two thirds.
constexpr double partApplicationMaximale = 0.20;
constexpr double partBusMaximale = 0.05;

/// The probe's figures, by name; empty when it wrote nothing.
std::map<std::string, long> lireSonde(const fs::path& fichier)
{
    std::map<std::string, long> valeurs;
    for (const auto& ligne : Essai::lignes(Essai::lireTexte(fichier))) {
        std::istringstream champs(ligne);
        std::string nom;
        long valeur = 0;
        if (champs >> nom >> valeur) valeurs[nom] = valeur;
    }
    return valeurs;
}

double maintenantSysteme()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

/// The real application in a developer session ("--essai-direct"), the loop probe preloaded, started by a shell that
/// says its number, then its exit status once it ends.
class ApplicationSondee
{
public:
    ApplicationSondee(const std::map<std::string, std::string>& environnement, const std::string& journal)
        : coquille_({"/bin/sh", "-c",
                     "LD_PRELOAD=\"$1\" \"$0\" --essai-direct \"$2\" & p=$!; echo $p; wait $p; "
                     "echo \"statut $?\"",
                     ZDZ_APPLICATION, ZDZ_SONDE_BOUCLE, std::to_string(dureeDemandee)},
                    environnement, journal)
    {
        if (const auto ligne = coquille_.lireLigne(5)) pid_ = std::stoi(*ligne);
    }
    /// However the test ends, the application does not outlive it (the shell waits for it: the number stays its).
    ~ApplicationSondee()
    {
        if (pid_ > 0 && !finie_) ::kill(pid_, SIGKILL);
    }
    ApplicationSondee(const ApplicationSondee&) = delete;
    ApplicationSondee& operator=(const ApplicationSondee&) = delete;

    /// 0 when the shell did not start it.
    pid_t pid() const { return pid_; }
    /// As a user who quits (SIGTERM: the session is ended and recorded, then the application leaves): the shell's
    /// line "statut N", absent when it does not end.
    std::optional<std::string> terminer()
    {
        ::kill(pid_, SIGTERM);
        const auto statut = coquille_.lireLigne(limitePremierTour);
        finie_ = statut.has_value();
        return statut;
    }

private:
    Essai::Processus coquille_;
    pid_t pid_ = 0;
    bool finie_ = false;
};

/// The fakes on both buses.
struct Faux
{
    std::unique_ptr<Essai::ServiceFactice> systeme;
    std::unique_ptr<Essai::ServiceFactice> session;

    /// The one that plays `service`.
    const Essai::ServiceFactice& de(const Service& service) const { return service.busSysteme ? *systeme : *session; }
    void arreter()
    {
        systeme->arreter();
        session->arreter();
    }
};

class ServicesTest : public testing::TestWithParam<Cas>
{
protected:
    void SetUp() override
    {
        for (const char* programme : {"xdotool", "dbus-monitor"})
            if (!Essai::programmeDisponible(programme)) GTEST_SKIP() << programme << " est introuvable";
        if (!Essai::ServiceFactice::disponible())
            GTEST_SKIP() << "python3-dbus ou python3-gi est introuvable : pas de services factices";
        std::string erreur;
        bureau = Essai::BureauX11DeTest::demarrer(erreur, "640x480");
        if (!bureau) GTEST_SKIP() << erreur;
        session = Essai::BusDeTest::demarrer(erreur);
        if (!session) GTEST_SKIP() << erreur;
        systeme = Essai::BusDeTest::demarrer(erreur);
        if (!systeme) GTEST_SKIP() << erreur;
        ecouteSession = Essai::EspionDBus::demarrer(session->adresse(), {}, erreur);
        ASSERT_TRUE(ecouteSession) << erreur;
        ecouteSysteme = Essai::EspionDBus::demarrer(systeme->adresse(), {}, erreur);
        ASSERT_TRUE(ecouteSysteme) << erreur;

        // Another application holds Ctrl+Alt+P on the X server: the portal is the only way to the hot key.
        clavier = std::make_unique<Essai::ClavierDeTest>(bureau->affichage());
        const auto p = clavier->touche(lettreP);
        ASSERT_NE(p, 0);
        ASSERT_TRUE(clavier->prendre(p, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));
    }

    void TearDown() override
    {
        // A shortcut whose program never answers would run until the tool's limit, past the application's exit,
        // writing in the home that goes with the test.
        if (programmesFactices) programmesFactices->arreter();
    }

    /// The fakes on both buses, answering in `maniere`, their logs named after `nom`; `activer`: the portal presses
    /// the hot key once it is bound.
    void demarrerFaux(Faux& faux, Maniere maniere, const std::string& nom, bool activer = false)
    {
        Essai::ServiceFactice::Options options;
        options.maniere = maniere;
        faux.systeme = std::make_unique<Essai::ServiceFactice>(systeme->adresse(), rolesSysteme,
                                                               maison / (nom + "-systeme.txt"), options);
        options.activer = activer;
        faux.session = std::make_unique<Essai::ServiceFactice>(session->adresse(), rolesSession,
                                                               maison / (nom + "-session.txt"), options);
        ASSERT_TRUE(faux.systeme->estPret() && faux.session->estPret())
            << "the fake services did not start: " << Essai::lireTexte(maison / (nom + "-session.txt.erreurs"))
            << Essai::lireTexte(maison / (nom + "-systeme.txt.erreurs"));
    }

    /// The application's calls to `service` over the run, by member.
    std::map<std::string, std::vector<double>> appelsA(const Service& service) const
    {
        std::map<std::string, std::vector<double>> parMembre;
        const auto& ecoute = service.busSysteme ? *ecouteSysteme : *ecouteSession;
        for (const auto& appel : ecoute.appels()) {
            if (appel.destination != service.destination) continue;
            if (!service.interfaces.empty() && std::find(service.interfaces.begin(), service.interfaces.end(),
                                                         appel.interface) == service.interfaces.end())
                continue;
            parMembre[appel.membre].push_back(appel.instant);
        }
        return parMembre;
    }

    /// Whether a window of that exact name is mapped now.
    bool fenetreVisible(const std::string& nom)
    {
        Essai::Processus recherche({"xdotool", "search", "--onlyvisible", "--name", "^" + nom + "$"},
                                   {{"DISPLAY", bureau->affichage()}});
        return recherche.lireLigne(5).has_value();
    }

    std::unique_ptr<Essai::BureauX11DeTest> bureau;
    std::unique_ptr<Essai::BusDeTest> session;
    std::unique_ptr<Essai::BusDeTest> systeme;
    Essai::DossierTemporaire maison;
    std::unique_ptr<Essai::EspionDBus> ecouteSession;
    std::unique_ptr<Essai::EspionDBus> ecouteSysteme;
    std::unique_ptr<Essai::ClavierDeTest> clavier;
    std::unique_ptr<Essai::ProgrammesFactices> programmesFactices;
    /// The fakes from the start, and those that come back in the case that has them.
    Faux premiers;
    Faux revenus;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Services, ServicesTest, testing::ValuesIn(lesCas),
                         [](const auto& parametre) { return std::string(parametre.param.nom); });

TEST_P(ServicesTest, UneSeanceResteSobreEtRetrouveChaqueService)
{
    const Cas& cas = GetParam();
    const bool revient = cas.revient;

    // Do-not-disturb asked for, and a listed application (the one the compositor's readers are told is in front).
    fs::create_directories(maison / "reglages/Zidedevovozez");
    std::ofstream(maison / "reglages/Zidedevovozez/preferences.json")
        << R"({"couperNotifications": true, "appsDistrayantes": ["org.exemple.Distrayante"]})";
    programmesFactices =
        std::make_unique<Essai::ProgrammesFactices>(maison / "bin", cas.programmes, cas.programmesPresents);
    auto& programmes = *programmesFactices;
    if (cas.services) {
        ASSERT_NO_FATAL_FAILURE(demarrerFaux(premiers, *cas.services, "services"));
    }

    // A Wayland session as the application reads it (its readers of the compositor, the portal's hot key), on
    // the X server through XWayland.
    auto environnement = Essai::environnementApplication(maison.chemin(), bureau->affichage(), session->adresse());
    environnement["DBUS_SYSTEM_BUS_ADDRESS"] = systeme->adresse();
    environnement["XDG_SESSION_TYPE"] = "wayland";
    // Both desktops' ways in the shortcuts (Plasma's programs are looked for by the session's name).
    environnement["XDG_CURRENT_DESKTOP"] = "GNOME:KDE";
    environnement["KDE_FULL_SESSION"] = "";
    environnement["XDG_SESSION_ID"] = "";
    environnement["SONDE_BOUCLE"] = (maison / "sonde.txt").string();
    // A shortcut that never ends is stopped within the run rather than half a minute later.
    environnement["ZIDEDEVOVOZEZ_RACCOURCIS_LIMITE"] = "8";
    for (const auto& [nom, valeur] : programmes.environnement())
        environnement[nom] = valeur;

    const std::string journal = (maison / "application.log").string();
    const fs::path fichierSonde = maison / "sonde.txt";
    ApplicationSondee lancee(environnement, journal);
    const auto lancement = Horloge::now();
    ASSERT_GT(lancee.pid(), 0) << "the shell did not start the application";
    const pid_t application = lancee.pid();
    // The probe writes its file at the loop's first turn.
    ASSERT_TRUE(Essai::patienter([&] { return fs::exists(fichierSonde); }, limitePremierTour))
        << "the event loop never turned: " << Essai::lireTexte(journal);
    const auto premierTour = Horloge::now();
    const auto depuisPremierTour = [&] { return std::chrono::duration<double>(Horloge::now() - premierTour).count(); };
    const auto attendreJusqua = [&](double secondes) {
        std::this_thread::sleep_until(
            premierTour + std::chrono::duration_cast<Horloge::duration>(std::chrono::duration<double>(secondes)));
    };

    // The processor over the session.
    struct Mesure
    {
        std::optional<double> application, busSession, busSysteme;
    };
    const auto mesurer = [&] {
        return Mesure{Essai::tempsProcesseur(application), Essai::tempsProcesseur(session->pid()),
                      Essai::tempsProcesseur(systeme->pid())};
    };
    attendreJusqua(debutMesure);
    const Mesure avant = mesurer();

    double instantRetour = 0;
    bool carnetOuvert = false;
    if (revient) {
        // What the first half shows works: the comparison after the return means nothing otherwise.
        // The start's shortcut too has switched do-not-disturb on: on a busy machine it may still be running when
        // the services answer, and would then find its programs gone.
        const auto dndCoupe = [&] {
            for (const auto& appel : programmes.appels())
                if (appel.programme == "dunstctl" && appel.arguments == "set-paused true") return true;
            return false;
        };
        const auto premiereMoitie = [&] {
            for (const auto& service : services())
                if (premiers.de(service).nombre("reponse", service.retour) == 0) return false;
            return dndCoupe();
        };
        if (!Essai::patienter(premiereMoitie, 30)) {
            for (const auto& service : services())
                EXPECT_GT(premiers.de(service).nombre("reponse", service.retour), 0u)
                    << service.nom << " was not used while it answered";
            EXPECT_TRUE(dndCoupe()) << "the session's start did not switch do-not-disturb on";
            FAIL() << Essai::lireTexte(journal);
        }
        premiers.arreter();
        programmes.rendrePresents(false);
        std::this_thread::sleep_for(std::chrono::duration<double>(absence));
        ASSERT_NO_FATAL_FAILURE(demarrerFaux(revenus, Maniere::ok, "services-revenus", true));
        programmes.rendrePresents(true);
        instantRetour = maintenantSysteme();
        // Every service called again, and the hot key the portal presses once it is bound again opening the
        // notebook; or the time given runs out. Looked at twice a second: each look at the windows is a process.
        const auto finRetour =
            Horloge::now() + std::chrono::duration_cast<Horloge::duration>(std::chrono::duration<double>(delaiRetour));
        const auto tousRevenus = [&] {
            for (const auto& service : services())
                if (revenus.de(service).nombre("appel", service.retour) == 0) return false;
            return true;
        };
        while (!(carnetOuvert && tousRevenus()) && Horloge::now() < finRetour) {
            carnetOuvert = carnetOuvert || fenetreVisible("Carnet");
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    } else {
        attendreJusqua(dureeSeance);
    }
    const Mesure apres = mesurer();
    const double fenetreMesure = depuisPremierTour() - debutMesure;
    const double fenetreAppels = std::chrono::duration<double>(Horloge::now() - lancement).count();

    // As a user who quits: the session is ended and recorded, then the application leaves.
    const double instantFin = std::chrono::duration<double>(Horloge::now().time_since_epoch()).count();
    const auto statut = lancee.terminer();
    ASSERT_TRUE(statut) << "the application did not end: " << Essai::lireTexte(journal);
    EXPECT_EQ(*statut, "statut 0") << Essai::lireTexte(journal);
    const std::string sortieErreur = Essai::lireTexte(journal);

    // The main thread.
    const auto sonde = lireSonde(maison / "sonde.txt");
    ASSERT_TRUE(sonde.count("pire_ms") && sonde.count("demarrage_ms") && sonde.count("pire_temoin_ms"))
        << "the probe wrote nothing";
    std::cout << "[ " << cas.nom << " ] démarrage " << sonde.at("demarrage_ms") << " ms, plus long arrêt de la "
              << "boucle " << sonde.at("pire_ms") << " ms, arrêts de plus de 50 ms : " << sonde.at("au_dela_50_ms")
              << ", plus long retard d'un fil qui ne fait que dormir " << sonde.at("pire_temoin_ms") << " ms"
              << std::endl;
    EXPECT_LE(sonde.at("demarrage_ms"), demarrageMaximalMs) << "the start-up waited for a service";
    EXPECT_LE(sonde.at("pire_ms") - sonde.at("pire_temoin_ms"), arretMaximalMs)
        << "the event loop was held up; the main thread's stacks meanwhile:\n"
        << Essai::lireTexte(maison / "sonde.txt.piles");

    // The processor.
    const auto part = [&](const std::optional<double>& a, const std::optional<double>& b) {
        return a && b ? (*b - *a) / fenetreMesure : -1.0;
    };
    const double partApplication = part(avant.application, apres.application);
    const double partSession = part(avant.busSession, apres.busSession);
    const double partSysteme = part(avant.busSysteme, apres.busSysteme);
    std::cout << "[ " << cas.nom << " ] processeur sur " << fenetreMesure << " s : application "
              << 100 * partApplication << " %, bus de session " << 100 * partSession << " %, bus système "
              << 100 * partSysteme << " %" << std::endl;
    EXPECT_GE(partApplication, 0) << "the application went during the session";
    EXPECT_LE(partApplication, partApplicationMaximale);
    EXPECT_LE(partSession, partBusMaximale);
    EXPECT_LE(partSysteme, partBusMaximale);

    for (const auto& service : services()) {
        SCOPED_TRACE(service.nom);
        const auto parMembre = appelsA(service);
        std::ostringstream resume;
        for (const auto& [membre, instants] : parMembre)
            resume << " " << membre << " ×" << instants.size();
        std::cout << "[ " << cas.nom << " ] " << service.nom << " :" << resume.str() << std::endl;
        if (!revient) {
            for (const auto& [membre, instants] : parMembre)
                EXPECT_LE(instants.size(), appelsMaximaux)
                    << membre << " asked " << instants.size() << " times in " << fenetreAppels << " s";
            continue;
        }
        // Gone, then back: the application finds it again.
        const auto& revenu = revenus.de(service);
        EXPECT_GT(revenu.nombre("appel", service.retour), 0u)
            << service.retour << " was not asked again within " << delaiRetour << " s of the service's return";
    }
    if (revient) {
        // The lock asked for again is held until the session's end, not dropped once had.
        for (const auto& evenement : revenus.systeme->evenements())
            EXPECT_FALSE(evenement.quoi == "relache" && evenement.instant < instantFin)
                << "the delay lock was let go during the session";
    }

    // The programs of the do-not-disturb shortcuts.
    {
        SCOPED_TRACE("programmes de « ne pas déranger »");
        const auto appele = [&](const std::string& arguments, double depuis) {
            for (const auto& appel : programmes.appels())
                if (appel.programme == "dunstctl" && appel.arguments == arguments && appel.instant > depuis)
                    return true;
            return false;
        };
        // The end's shortcut runs as the application leaves, and may finish after it.
        const bool remis = revient && Essai::patienter([&] { return appele("set-paused false", instantRetour); }, 10);
        const bool coupe = appele("set-paused true", 0);
        std::map<std::string, std::size_t> parProgramme;
        for (const auto& appel : programmes.appels())
            ++parProgramme[appel.programme];
        std::ostringstream resume;
        for (const auto& [programme, nombre] : parProgramme)
            resume << " " << programme << " ×" << nombre;
        std::cout << "[ " << cas.nom << " ] programmes :" << resume.str() << std::endl;
        if (!revient) {
            for (const auto& [programme, nombre] : parProgramme)
                EXPECT_LE(nombre, appelsMaximaux) << programme << " run " << nombre << " times for one session";
        } else {
            EXPECT_TRUE(coupe) << "the session's start did not switch do-not-disturb on";
            EXPECT_TRUE(remis) << "the session's end did not put the notifications back once the programs were back";
        }
    }

    // The hot key: given by nobody but the portal, which is not there to give it.
    const auto lignesErreur = Essai::lignes(sortieErreur);
    const auto indisponible = std::count_if(lignesErreur.begin(), lignesErreur.end(), [](const std::string& l) {
        return l.find("Raccourci Ctrl+Alt+P indisponible") != std::string::npos;
    });
    if (!revient) {
        EXPECT_EQ(indisponible, 1) << "the hot key's failure is told once:\n" << sortieErreur;
    } else {
        EXPECT_TRUE(carnetOuvert) << "the hot key, bound again through the portal that came back, did not open the "
                                     "notebook";
    }
}

// -- The sound server ------------------------------------------------------------------------------------------------
//
// The sound server as it really answers, each case on the real application with a session that plays pink noise
// (the default sound): a server that hangs (SIGSTOP) as the session starts and wakes (SIGCONT) later; no server at
// the start, one started a few seconds into the session; one killed during the session and started again. The
// server is a private PulseAudio, and a private PipeWire where it is installed, listening where a desktop's does
// (the runtime folder's "pulse/native"). What each case checks, from outside the application:
// - the main thread is never held up (the same probe as above);
// - the sound comes, or comes back: the server plays a stream of the application (its list of sink inputs), soon
//   after the server answers again;
// - the main panel, brought forward by a second launch (the drawn notch's session panel in notch mode), says "Le son
//   n'a pas pu démarrer." while nothing plays, and takes it back once the sound plays (the panels' notices are told
//   on standard error in developer runs).

namespace {

using GenreDeServeur = Sons::Essai::ServeurDeSon::Genre;

struct CasDuSon
{
    const char* nom;
    GenreDeServeur genre;
    enum class Panne
    {
        /// Stopped as the session starts, woken later.
        fige,
        /// Missing at the start, started later.
        absent,
        /// Killed while the session plays, started again.
        tue,
    } panne;
    /// The mascot in the drawn notch: a second launch opens the notch's session panel rather than the window.
    bool encoche = false;
};

const CasDuSon lesCasDuSon[] = {
    {"pulseaudio_fige", GenreDeServeur::pulseAudio, CasDuSon::Panne::fige},
    {"pulseaudio_absent", GenreDeServeur::pulseAudio, CasDuSon::Panne::absent},
    {"pulseaudio_tue", GenreDeServeur::pulseAudio, CasDuSon::Panne::tue},
    {"pipewire_fige", GenreDeServeur::pipeWire, CasDuSon::Panne::fige},
    {"pipewire_absent", GenreDeServeur::pipeWire, CasDuSon::Panne::absent},
    {"pipewire_tue", GenreDeServeur::pipeWire, CasDuSon::Panne::tue},
    {"pulseaudio_absent_encoche", GenreDeServeur::pulseAudio, CasDuSon::Panne::absent, true},
};

void PrintTo(const CasDuSon& cas, std::ostream* sortie)
{
    *sortie << cas.nom;
}

/// The notice of a session without sound, as the panel tells it shows and hides.
const std::string avisSansSon = "avis : Le son n'a pas pu démarrer.";
const std::string avisSansSonCache = "avis caché : Le son n'a pas pu démarrer.";
/// How long a hang lasts.
constexpr double dureePanne = 8;
/// From a server that answers again to the sound: the socket's appearance is watched for, and a hang that ends
/// finds the application's request waiting. Past this, the application waited for its next retry.
constexpr double delaiSon = 10;

class ServeurDeSonTest : public testing::TestWithParam<CasDuSon>
{
protected:
    void SetUp() override
    {
        for (const char* programme : {"xdotool", "pactl"})
            if (!Essai::programmeDisponible(programme)) GTEST_SKIP() << programme << " est introuvable";
        std::string erreur;
        // The server first: a kind that this machine lacks skips the case before anything else starts.
        if (!demarrerServeur(erreur)) GTEST_SKIP() << erreur;
        if (GetParam().panne == CasDuSon::Panne::absent) serveur.reset();
        bureau = Essai::BureauX11DeTest::demarrer(erreur, "640x480");
        if (!bureau) GTEST_SKIP() << erreur;
        bus = Essai::BusDeTest::demarrer(erreur);
        if (!bus) GTEST_SKIP() << erreur;
        environnement = Essai::environnementApplication(maison.chemin(), bureau->affichage(), bus->adresse());
        // The desktop's sound server, found where a desktop puts it.
        environnement["SDL_AUDIODRIVER"] = "";
        environnement["SONDE_BOUCLE"] = (maison / "sonde.txt").string();
        if (GetParam().encoche) environnement["ENCOCHE_VIRTUELLE"] = "1";
    }
    void TearDown() override
    {
        // A server left stopped by a failed case would never end.
        if (serveur) serveur->reprendre();
    }

    bool demarrerServeur(std::string& erreur)
    {
        serveur = Sons::Essai::ServeurDeSon::demarrer(GetParam().genre, maison / "runtime", erreur);
        return serveur != nullptr;
    }
    void tuerServeur()
    {
        for (const pid_t pid : serveur->pids())
            ::kill(pid, SIGKILL);
        serveur.reset();
    }
    /// The server plays a stream of the application's.
    bool sonJoue() const
    {
        if (!serveur) return false;
        Essai::Processus liste({"pactl", "--server=" + serveur->serveur(), "list", "sink-inputs"});
        while (const auto ligne = liste.lireLigne(5))
            if (ligne->find("application.name = \"Zidedevovozez\"") != std::string::npos) return true;
        return false;
    }
    /// The X window with the keyboard, and the main panel's, as xdotool gives them.
    std::optional<std::string> fenetreAuClavier() const { return Essai::fenetreAuClavier(bureau->affichage()); }
    std::optional<std::string> fenetreDuPanneau() const
    {
        Essai::Processus recherche({"xdotool", "search", "--onlyvisible", "--name", "^Zidedevovozez$"},
                                   {{"DISPLAY", bureau->affichage()}});
        return recherche.lireLigne(5);
    }
    /// How many times the application's standard error holds `ligne`.
    std::size_t fois(const std::string& ligne) const
    {
        const auto toutes = Essai::lignes(Essai::lireTexte(journal));
        return static_cast<std::size_t>(std::count(toutes.begin(), toutes.end(), ligne));
    }

    Essai::DossierTemporaire maison;
    std::unique_ptr<Sons::Essai::ServeurDeSon> serveur;
    std::unique_ptr<Essai::BureauX11DeTest> bureau;
    std::unique_ptr<Essai::BusDeTest> bus;
    std::map<std::string, std::string> environnement;
    fs::path journal = maison / "application.log";
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Son, ServeurDeSonTest, testing::ValuesIn(lesCasDuSon),
                         [](const auto& parametre) { return std::string(parametre.param.nom); });

TEST_P(ServeurDeSonTest, LeSonSuitLeServeurSansRetenirLInterface)
{
    const CasDuSon& cas = GetParam();
    if (cas.panne == CasDuSon::Panne::fige) serveur->suspendre();

    ApplicationSondee lancee(environnement, journal.string());
    ASSERT_GT(lancee.pid(), 0) << "the shell did not start the application";
    ASSERT_TRUE(Essai::patienter([&] { return fs::exists(maison / "sonde.txt"); }, limitePremierTour))
        << "the event loop never turned: " << Essai::lireTexte(journal);

    // The main panel brought forward by a second launch, as a user would from the menu or the launcher: its
    // notices show while it is the active window.
    const auto montrerLePanneau = [&] {
        auto env = environnement;
        env.erase("SONDE_BOUCLE");
        EXPECT_TRUE(Essai::executer({ZDZ_APPLICATION}, env, Essai::limiteDemarrage)) << "the second launch failed";
        // In notch mode, it opens the session panel, which takes no keyboard.
        if (GetParam().encoche) return;
        std::optional<std::string> clavier;
        EXPECT_TRUE(Essai::patienter(
            [&] {
                clavier = fenetreAuClavier();
                return clavier && clavier == fenetreDuPanneau();
            },
            10))
            << "the panel, brought forward, never had the keyboard: it is with " << clavier.value_or("(none)")
            << ", the panel is " << fenetreDuPanneau().value_or("(not shown)");
    };

    if (cas.panne == CasDuSon::Panne::tue) {
        // Playing first, the panel in front; then the server dies.
        ASSERT_TRUE(Essai::patienter([&] { return sonJoue(); }, 30)) << "no sound: " << Essai::lireTexte(journal);
        montrerLePanneau();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        EXPECT_EQ(fois(avisSansSon), 0u) << "a notice while the sound plays";
        tuerServeur();
    } else {
        montrerLePanneau();
    }
    // Nothing plays: the panel says so, and keeps saying it.
    EXPECT_TRUE(Essai::patienter([&] { return fois(avisSansSon) > 0; }, 20))
        << "the panel never said the sound would not start:\n"
        << Essai::lireTexte(journal);
    std::this_thread::sleep_for(std::chrono::duration<double>(cas.panne == CasDuSon::Panne::fige ? dureePanne : 2.0));
    EXPECT_EQ(fois(avisSansSonCache), 0u) << "the notice left while nothing played";

    // The server answers again: woken, started, or started again.
    const auto reponse = Horloge::now();
    if (cas.panne == CasDuSon::Panne::fige) {
        serveur->reprendre();
    } else {
        std::string erreur;
        ASSERT_TRUE(demarrerServeur(erreur)) << erreur;
    }
    EXPECT_TRUE(Essai::patienter([&] { return sonJoue(); }, 60)) << "the sound never came";
    const double attente = std::chrono::duration<double>(Horloge::now() - reponse).count();
    EXPECT_TRUE(Essai::patienter([&] { return fois(avisSansSonCache) > 0; }, 10))
        << "the notice stayed while the sound played:\n"
        << Essai::lireTexte(journal);

    const auto statut = lancee.terminer();
    ASSERT_TRUE(statut) << "the application did not end: " << Essai::lireTexte(journal);
    EXPECT_EQ(*statut, "statut 0") << Essai::lireTexte(journal);

    const auto sonde = lireSonde(maison / "sonde.txt");
    ASSERT_TRUE(sonde.count("pire_ms") && sonde.count("demarrage_ms") && sonde.count("pire_temoin_ms"))
        << "the probe wrote nothing";
    std::cout << "[ son " << cas.nom << " ] son revenu " << attente << " s après la réponse du serveur ; démarrage "
              << sonde.at("demarrage_ms") << " ms, plus long arrêt de la boucle " << sonde.at("pire_ms")
              << " ms, arrêts de plus de 50 ms : " << sonde.at("au_dela_50_ms") << ", plus long retard d'un fil qui "
              << "ne fait que dormir " << sonde.at("pire_temoin_ms") << " ms" << std::endl;
    EXPECT_LE(attente, delaiSon) << "the sound waited for a retry rather than the server";
    EXPECT_LE(sonde.at("demarrage_ms"), demarrageMaximalMs) << "the start-up waited for the sound server";
    // What is asked here is that the sound never holds the loop up. Many desktops run side by side on a busy
    // machine, and a starved X server may hold up a drawing: a hold-up counts when the main thread was caught in the
    // sound libraries meanwhile.
    const std::string piles = Essai::lireTexte(maison / "sonde.txt.piles");
    const bool dansLeSon = std::regex_search(piles, std::regex("libpulse|libSDL2|libasound|libpipewire"));
    if (dansLeSon)
        EXPECT_LE(sonde.at("pire_ms") - sonde.at("pire_temoin_ms"), arretMaximalMs)
            << "the event loop was held up in the sound; the main thread's stacks meanwhile:\n"
            << piles;
    else if (sonde.at("pire_ms") - sonde.at("pire_temoin_ms") > arretMaximalMs)
        std::cout << "[ son " << cas.nom << " ] arrêt hors du son :\n" << piles << std::endl;
}
