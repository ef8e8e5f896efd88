// Zidedevovozez's entry: the command line and the display checked, one instance per user, the theme and fonts,
// the test values, then the application and its event loop. The process ends with status 0 once the deferred
// termination has run; 2 when a developer option lacks its value, 1 when no display can be reached, the single
// instance cannot be made sure of, or the running instance could not do what was asked of it ("--carnet" outside a
// session).

#include "Fondation/Chemins.hpp"
#include "Fondation/FichierAtomique.hpp"
#include "Fondation/HorlogeReglable.hpp"
#include "Fondation/Instant.hpp"
#include "Plateforme/AffichageX11.hpp"
#include "Plateforme/Apparence.hpp"
#include "Plateforme/InstanceUnique.hpp"
#include "RozuriruveReverie/ReveriePolices.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "Seance/Journal.hpp"
#include "Zidedevovozez/Coeur/Verification.hpp"
#include "Zidedevovozez/Verification/Photographe.hpp"
#include "Zidedevovozez/Verification/Verification.hpp"
#include "Zidedevovozez/VevedavevuzirAde/Application.hpp"
#include "Zidedevovozez/VevedavevuzirAde/Arguments.hpp"
#include "tokens/Tokens.hpp"

#include <QApplication>
#include <QIcon>
#include <QMetaObject>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

/// On a Wayland session with XWayland, the application runs as an X11 client: its floating windows, the hot key
/// and the window in front all need X11.
void preferX11()
{
    const char* plateforme = std::getenv("QT_QPA_PLATFORM");
    if ((plateforme == nullptr || *plateforme == '\0') && std::getenv("WAYLAND_DISPLAY") != nullptr &&
        std::getenv("DISPLAY") != nullptr)
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
}

/// Whether the process asked Qt to send its pictures to the X server over the connection rather than through
/// shared memory. At rest our windows send a few small rectangles a second (a blinking mascot's eyes, a caret):
/// through shared memory, Qt waits for the server to be done with the last picture before it paints again where
/// that one was, a round trip that also wakes its event thread, and costs more than writing those few kilobytes
/// to the socket. A choice the user made in the environment stands; the variable is taken out again once Qt has
/// read it, so that the programs we start do not inherit it.
bool envoyerLesImagesParLaConnexion()
{
    if (std::getenv("QT_XCB_NO_MITSHM") != nullptr) return false;
    ::setenv("QT_XCB_NO_MITSHM", "1", 0);
    return true;
}

/// The kit's palette and the fonts of both kits, before any view exists.
void installerTheme()
{
    Tokens::installerBrume();
    RozuriruveUI::BundledFonts::registerFonts();
    RozuriruveReverie::ReveriePolices::inscrire();
}

std::optional<std::string> variable(const char* nom)
{
    const char* valeur = std::getenv(nom);
    return valeur != nullptr ? std::optional<std::string>(valeur) : std::nullopt;
}

/// The developer option given last without its value, if any: a developer mode's, then a launch scenario's.
std::optional<Zidedevovozez::Arguments::ValeurManquante>
valeurManquante(const std::vector<std::string>& ligneDeCommande, const std::vector<std::string>& arguments)
{
    using namespace Zidedevovozez;
    if (const auto mode = Verification::modeSansDossier(ligneDeCommande))
        return Arguments::ValeurManquante{Verification::option(*mode), "le dossier"};
    return Arguments::scenarioSansValeur(arguments);
}

/// Every connection the application holds (the X server, the buses, the audio server, the instance's clients...)
/// is a file descriptor: the soft limit, often 1024, is raised to the hard one, which the system allows.
void leverLaLimiteDeFichiers()
{
    rlimit limite{};
    if (::getrlimit(RLIMIT_NOFILE, &limite) != 0 || limite.rlim_cur >= limite.rlim_max) return;
    limite.rlim_cur = limite.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limite);
}

/// What a write of the journal, of the settings or of the cache left behind when the process was killed in its
/// middle.
void retirerLesTemporairesAbandonnes()
{
    const std::filesystem::path journal = Seance::Journal::dossierParDefaut();
    for (const auto& dossier : {journal, journal / Seance::Journal::nomDossierJournees,
                                Fondation::dossierConfiguration(), Fondation::dossierCache()})
        Fondation::retirerTemporairesAbandonnes(dossier);
}

} // namespace

int main(int argc, char** argv)
{
    using namespace Zidedevovozez;
    const auto lancement = std::chrono::steady_clock::now();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // Copied before Qt takes its own options out: the developer modes look at the whole command line.
    const std::vector<std::string> ligneDeCommande = Verification::argumentsDe(argc, argv);

    if (const auto manque = valeurManquante(ligneDeCommande, arguments)) {
        std::cerr << Arguments::ligne(*manque) << std::endl;
        return 2;
    }
    // Qt's display plug-in would end the process with an English message.
    if (Plateforme::AffichageX11::passeParX11(variable("QT_QPA_PLATFORM")))
        if (const auto raison = Plateforme::AffichageX11::pourquoiInaccessible(variable("DISPLAY"))) {
            std::cerr << "Zidedevovozez a besoin d'un affichage graphique (X11 ou XWayland) : " << *raison << "."
                      << std::endl;
            return 1;
        }
    leverLaLimiteDeFichiers();

    preferX11();
    const bool sansMemoirePartagee = envoyerLesImagesParLaConnexion();
    QApplication application(argc, argv);
    if (sansMemoirePartagee) ::unsetenv("QT_XCB_NO_MITSHM");
    QApplication::setApplicationName("Zidedevovozez");
    QApplication::setDesktopFileName("zidedevovozez");
    // Closing the last window never quits: the application lives in its tray item or beside the notch.
    QApplication::setQuitOnLastWindowClosed(false);

    // A developer mode runs on its own and ends the process: it never hands over to a running instance.
    if (Verification::choisirMode(ligneDeCommande)) {
        installerTheme();
        Verification::lancerSiDemande(ligneDeCommande);
    }

    // First of all: a second process must never share the journal and the settings with the first. A developer
    // run hands nothing over: it runs on its own or not at all.
    Plateforme::InstanceUnique instance;
    std::optional<Plateforme::MessageInstance> message;
    if (!Arguments::contientUnEssai(arguments))
        message = Arguments::contient(arguments, Arguments::carnet) ? Plateforme::MessageInstance::ouvrirCarnet
                                                                    : Plateforme::MessageInstance::rouvrir;
    const auto place = instance.etablir(message);
    if (place.issue == Plateforme::InstanceUnique::Issue::transmis) return 0;
    if (place.issue != Plateforme::InstanceUnique::Issue::principale) {
        std::cerr << place.message << std::endl;
        return 1;
    }
    if (!place.message.empty()) std::cerr << place.message << std::endl;
    // The only instance: no write of ours is under way.
    retirerLesTemporairesAbandonnes();
    // The desktop's appearance is asked now, without waiting: a portal that answers at once is heard before the
    // first window is painted, while the windows are made.
    Plateforme::Apparence::partagee();

    installerTheme();
    QApplication::setWindowIcon(
        QIcon(QString::fromStdString((Fondation::dossierRessources() / "zidedevovozez.svg").string())));

    if (Arguments::contient(arguments, Arguments::essaiFin)) {
        dossierEssai = Verification::dossierJournalJetable("concentration-fin-");
        horlogeEssai = std::make_shared<Fondation::HorlogeReglable>(Fondation::Instant::maintenant());
    }

    Application zidedevovozez(arguments, lancement);
    instance.definirTraitement(
        [&zidedevovozez](Plateforme::MessageInstance recu) { return zidedevovozez.recevoir(recu); });
    zidedevovozez.lancer();
    // "--carnet" with no instance running: this one is the application, and opens the notebook if a session was
    // restored; otherwise it says why nothing opens, as a running instance would have.
    if (message == Plateforme::MessageInstance::ouvrirCarnet)
        QMetaObject::invokeMethod(
            &application,
            [&zidedevovozez] {
                const auto pourquoi = Plateforme::InstanceUnique::explication(
                    zidedevovozez.recevoir(Plateforme::MessageInstance::ouvrirCarnet));
                if (!pourquoi.empty()) std::cerr << pourquoi << std::endl;
            },
            Qt::QueuedConnection);
    const int statut = QApplication::exec();
    // The end-of-session run's journal served this run only; the session was ended on the way out.
    if (Arguments::contient(arguments, Arguments::essaiFin)) Verification::retirerJournalJetable();
    return statut;
}
