// Zidedevovozez's entry: one instance per user, the theme and fonts, the test values, then the application and
// its event loop. The process ends with status 0 once the deferred termination has run.

#include "Fondation/Chemins.hpp"
#include "Fondation/HorlogeReglable.hpp"
#include "Fondation/Instant.hpp"
#include "Plateforme/InstanceUnique.hpp"
#include "RozuriruveReverie/ReveriePolices.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "Zidedevovozez/Coeur/Verification.hpp"
#include "Zidedevovozez/Verification/Photographe.hpp"
#include "Zidedevovozez/Verification/Verification.hpp"
#include "Zidedevovozez/VevedavevuzirAde/Application.hpp"
#include "Zidedevovozez/VevedavevuzirAde/Arguments.hpp"
#include "tokens/Tokens.hpp"

#include <QApplication>
#include <QIcon>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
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

/// The kit's palette and the fonts of both kits, before any view exists.
void installerTheme()
{
    Tokens::installerBrume();
    RozuriruveUI::BundledFonts::registerFonts();
    RozuriruveReverie::ReveriePolices::inscrire();
}

} // namespace

int main(int argc, char** argv)
{
    using namespace Zidedevovozez;
    const auto lancement = std::chrono::steady_clock::now();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // Copied before Qt takes its own options out: the developer modes look at the whole command line.
    const std::vector<std::string> ligneDeCommande = Verification::argumentsDe(argc, argv);

    preferX11();
    QApplication application(argc, argv);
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

    installerTheme();
    QApplication::setWindowIcon(
        QIcon(QString::fromStdString((Fondation::dossierRessources() / "zidedevovozez.svg").string())));

    if (Arguments::contient(arguments, Arguments::essaiFin)) {
        dossierEssai = Verification::dossierJournalJetable("concentration-fin-");
        horlogeEssai = std::make_shared<Fondation::HorlogeReglable>(Fondation::Instant::maintenant());
    }

    Application zidedevovozez(arguments, lancement);
    auto messages = instance.messageRecu.connecter(
        [&zidedevovozez](Plateforme::MessageInstance recu) { zidedevovozez.recevoir(recu); });
    zidedevovozez.lancer();
    return QApplication::exec();
}
