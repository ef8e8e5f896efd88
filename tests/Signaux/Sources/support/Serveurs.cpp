/*
 * Gives tests private X, D-Bus and PulseAudio servers, along with helpers that keep Qt's event
 * loop turning while a test waits. Each demarrer checks that the programs it needs are installed,
 * starts the server as a Processus logging into a temporary folder, and returns only once the
 * server has shown it is ready. Xvfb and dbus-daemon announce themselves with a line on standard
 * output, whereas PulseAudio is probed with pactl. On failure the half-built object is destroyed,
 * which stops any server it started.
 */
#include "Signaux/Sources/support/Serveurs.hpp"

#include "commun/DossiersPersonnels.hpp"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace Essai {

namespace fs = std::filesystem;
using Horloge = std::chrono::steady_clock;

void ecrire(const fs::path& chemin, const std::string& contenu)
{
    fs::create_directories(chemin.parent_path());
    std::ofstream(chemin, std::ios::binary | std::ios::trunc) << contenu;
}

void assurerApplicationQt()
{
    if (QCoreApplication::instance()) return;
    // QCoreApplication keeps references to argc and argv, so they must live as long as it does;
    // hence the statics.
    static int argc = 1;
    static char nom[] = "essai";
    static char* argv[] = {nom, nullptr};
    static QCoreApplication application(argc, argv);
}

bool attendreQue(const std::function<bool()>& condition, double secondes)
{
    const auto fin =
        Horloge::now() + std::chrono::duration_cast<Horloge::duration>(std::chrono::duration<double>(secondes));
    // The condition is tested before the clock, so it is evaluated at least once even with a delay
    // of 0, and an already true condition returns without processing events.
    while (!condition()) {
        if (Horloge::now() > fin) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // processEvents returns at once when nothing is pending, so this pause keeps the wait from
        // taking a whole processor.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void tourner(double secondes)
{
    tourner(secondes, [] {});
}

// Unlike attendreQue, this looks at the clock first: with a delay of 0 it makes no turn at all.
// The deadline is not checked during a turn, so a slow callback can overrun it.
void tourner(double secondes, const std::function<void()>& aChaqueTour)
{
    const auto fin =
        Horloge::now() + std::chrono::duration_cast<Horloge::duration>(std::chrono::duration<double>(secondes));
    while (Horloge::now() < fin) {
        aChaqueTour();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::unique_ptr<XvfbDeTest> XvfbDeTest::demarrer(std::string& erreur, const std::string& ecran)
{
    if (!programmeDisponible("Xvfb")) {
        erreur = "Xvfb est introuvable : impossible de démarrer un serveur X pour l'essai";
        return nullptr;
    }
    // The constructor is private, which rules out make_unique here. In all three classes the
    // folder is declared before the process, so destruction stops the process first.
    std::unique_ptr<XvfbDeTest> x(new XvfbDeTest);
    // -displayfd: the server picks a free display number and writes it once it accepts connections.
    x->serveur_ =
        std::make_unique<Processus>(std::vector<std::string>{"Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-noreset",
                                                             "-screen", "0", ecran + "x24"},
                                    std::map<std::string, std::string>{}, (x->dossier_ / "xvfb.log").string());
    // It compiles its keymap first: 0.2 s on an idle machine, 7 s seen with the end-to-end tests starting 24 at a
    // time on 8 processors beside busy loops.
    const auto numero = x->serveur_->lireLigne(30);
    // lireLigne gives nothing both on timeout and when the server exits early, so one message
    // covers the two.
    if (!numero || numero->empty()) {
        erreur = "Xvfb n'a pas démarré (voir son journal)";
        return nullptr;
    }
    // The server writes a bare number, which becomes a display name: 99 gives ":99".
    x->affichage_ = ":" + *numero;
    return x;
}

std::unique_ptr<BusDeTest> BusDeTest::demarrer(std::string& erreur, const std::filesystem::path& services)
{
    if (!programmeDisponible("dbus-daemon")) {
        erreur = "dbus-daemon est introuvable : impossible de démarrer un bus D-Bus pour l'essai";
        return nullptr;
    }
    std::unique_ptr<BusDeTest> bus(new BusDeTest);
    const auto configuration = bus->dossier_ / "bus.conf";
    const std::string dossierServices =
        services.empty() ? std::string() : "<servicedir>" + services.string() + "</servicedir>";
    // The file must be complete before the daemon starts, because it reads its socket path and
    // policy from there. The policy lets any client own any name, send to any destination and
    // eavesdrop on others' messages.
    ecrire(configuration, "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                          " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                          "<busconfig>\n"
                          "  <type>session</type>\n"
                          "  <listen>unix:path=" +
                              (bus->dossier_ / "bus").string() + "</listen>\n" + dossierServices +
                              "  <auth>EXTERNAL</auth>\n"
                              "  <policy context=\"default\">\n"
                              "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                              "    <allow eavesdrop=\"true\"/>\n"
                              "    <allow own=\"*\"/>\n"
                              "  </policy>\n"
                              "</busconfig>\n");
    bus->daemon_ =
        std::make_unique<Processus>(std::vector<std::string>{"dbus-daemon", "--config-file=" + configuration.string(),
                                                             "--nofork", "--nosyslog", "--print-address=1"},
                                    std::map<std::string, std::string>{}, (bus->dossier_ / "bus.log").string());
    // With --print-address=1 the daemon writes its address on standard output, so receiving this
    // line also shows that it is listening.
    const auto adresse = bus->daemon_->lireLigne(10);
    if (!adresse || adresse->empty()) {
        erreur = "dbus-daemon n'a pas démarré (voir son journal)";
        return nullptr;
    }
    bus->adresse_ = *adresse;
    return bus;
}

std::unique_ptr<PulseDeTest> PulseDeTest::demarrer(std::string& erreur, const std::filesystem::path& socketVoulu)
{
    if (!programmeDisponible("pulseaudio") || !programmeDisponible("pactl") || !programmeDisponible("parec")) {
        erreur = "pulseaudio, pactl ou parec est introuvable : impossible de démarrer un serveur de son pour l'essai";
        return nullptr;
    }
    std::unique_ptr<PulseDeTest> pulse(new PulseDeTest);
    const auto& dossier = pulse->dossier_.chemin();
    // The folder is known only once the object exists, so the default socket path is worked out
    // here rather than as a default argument.
    const auto socket = socketVoulu.empty() ? dossier / "native" : socketVoulu;
    std::filesystem::create_directories(socket.parent_path());
    pulse->serveur_ = "unix:" + socket.string();
    // Everything the server reads or writes stays in the folder; it must not find the desktop's bus either.
    const auto dossiers = DossiersPersonnels::dans(dossier);
    auto environnement = dossiers.variables();
    // insert adds only missing keys: a variable already set by variables() keeps its value.
    environnement.insert({
        {"PULSE_RUNTIME_PATH", dossiers.execution.string()},
        {"PULSE_STATE_PATH", dossiers.etat.string()},
        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (dossier / "pas-de-bus").string()},
        {"DISPLAY", ""},
    });
    // The -n option skips the default startup script, so only the modules listed here are loaded:
    // the socket, one sink and one source.
    pulse->serveurPulse_ = std::make_unique<Processus>(
        std::vector<std::string>{
            "pulseaudio", "--daemonize=no", "--system=false", "--exit-idle-time=-1", "-n", "--use-pid-file=false",
            "--disable-shm=yes", "--load=module-native-protocol-unix socket=" + socket.string() + " auth-anonymous=1",
            "--load=module-null-sink sink_name=haut_parleur", "--load=module-null-source source_name=micro"},
        environnement, (dossier / "pulse.log").string());
    const auto fin = Horloge::now() + std::chrono::seconds(10);
    // Each probe may take up to 2 seconds and the deadline is checked only after a failed one, so
    // the wait can run somewhat past 10 seconds. A server that has died ends it early.
    while (!executer({"pactl", "--server=" + pulse->serveur_, "info"}, {}, 2)) {
        if (Horloge::now() > fin || !pulse->serveurPulse_->enVie()) {
            erreur = "pulseaudio n'a pas démarré (voir son journal)";
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return pulse;
}

// The recording lasts as long as the returned object, whose destructor stops parec. The samples go
// to /dev/null: what matters is that a client is recording.
std::unique_ptr<Processus> PulseDeTest::enregistrer(const std::string& source,
                                                    std::map<std::string, std::string> environnement) const
{
    return std::make_unique<Processus>(
        std::vector<std::string>{"parec", "--server=" + serveur_, "--device=" + source, "--raw", "/dev/null"},
        environnement);
}

} // namespace Essai
