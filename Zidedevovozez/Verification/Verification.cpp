/*
 * Runs at most one developer mode from a copied command line and turns its outcome into a process
 * status. lancerSiDemande hands the arguments to executerSiDemande, which settles the mode, the
 * thread and the output folder, in that order, before one switch dispatches to the mode. An empty
 * optional travels back as "no mode" and lets the caller carry on, while a status, 0 included,
 * ends the process. The message filter is state for the whole process, installed once.
 */
#include "Zidedevovozez/Verification/Verification.hpp"

#include "Zidedevovozez/Coeur/Verification.hpp"
#include "Zidedevovozez/Verification/FilmGenie.hpp"
#include "Zidedevovozez/Verification/FilmsMascotte.hpp"
#include "Zidedevovozez/Verification/PanneauReel.hpp"
#include "Zidedevovozez/Verification/Photographe.hpp"
#include "Zidedevovozez/Verification/PremiereImage.hpp"
#include "Zidedevovozez/Verification/SerieDeCaptures.hpp"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <unistd.h>

namespace Zidedevovozez::Verification {

namespace {

QtMessageHandler gestionnairePrecedent = nullptr;

void gestionnaireFiltrant(QtMsgType type, const QMessageLogContext& contexte, const QString& message)
{
    if (message.startsWith(QLatin1String("This plugin does not support"))) return;
    if (gestionnairePrecedent != nullptr) gestionnairePrecedent(type, contexte, message);
}

} // namespace

std::vector<std::string> argumentsDe(int argc, const char* const* argv)
{
    std::vector<std::string> arguments;
    // A null entry becomes an empty string, since a std::string cannot be built from null: argc 3
    // still gives three entries, at the same positions.
    for (int i = 0; i < argc; ++i)
        arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
    return arguments;
}

void filtrerAvisHorsEcran()
{
    // A second installation would get this same filter back as the previous handler, and a message
    // let through would then call it without end. The guard lets the stand-alone tool and
    // executerSiDemande both ask for it.
    static bool installe = false;
    if (installe) return;
    installe = true;
    gestionnairePrecedent = qInstallMessageHandler(gestionnaireFiltrant);
}

std::optional<int> executerSiDemande(const std::vector<std::string>& arguments, const FabriquePanneau& fabrique,
                                     std::ostream& sortie, std::ostream& erreurs)
{
    const std::optional<Choix> choix = choisirMode(arguments);
    if (!choix) return std::nullopt;
    // The modes drive windows and the event loop: only the main thread of the Qt application may, whatever the
    // build.
    if (QCoreApplication::instance() == nullptr || QThread::currentThread() != QCoreApplication::instance()->thread()) {
        std::fputs("Les modes de développement se lancent sur le fil principal de l'application Qt.\n", stderr);
        std::abort();
    }
    verificationEnCours = true;
    filtrerAvisHorsEcran();

    std::filesystem::path dossier;
    if (prendUnDossier(choix->mode)) {
        std::string raison;
        std::error_code ignoree;
        // A relative folder is resolved against the current directory. With the error code, a
        // failure gives an empty path instead of a filesystem exception, and creerDossier then
        // decides.
        if (!choix->dossier.empty()) dossier = std::filesystem::absolute(choix->dossier, ignoree);
        if (!creerDossier(dossier, raison)) {
            erreurs << option(choix->mode) << " : le dossier « " << choix->dossier << " » n'a pas pu être créé ("
                    << raison << ") ; aucun fichier n'est écrit.\n"
                    << std::flush;
            return 1;
        }
    }

    switch (choix->mode) {
    case Mode::essaiPremiereImage:
        essaiPremiereImage(dossier, present(arguments, "transparente"), fabrique);
        break;
    case Mode::filmGenie:
        filmGenie(dossier, arguments, fabrique, sortie);
        break;
    case Mode::filmBalancement:
        filmBalancement(dossier, sortie);
        break;
    case Mode::banc:
        banc(sortie);
        break;
    case Mode::filmMascotte:
        filmMascotte(dossier);
        break;
    case Mode::essaiPanneauReel:
        essaiPanneauReel(dossier, sortie);
        break;
    case Mode::capture:
        capturer(dossier, present(arguments, "sombre"));
        break;
    }
    retirerJournalJetable();
    return 0;
}

void lancerSiDemande(const std::vector<std::string>& arguments)
{
    const std::optional<int> statut = executerSiDemande(arguments, fabriquePanneauPrincipal(), std::cout, std::cerr);
    if (!statut) return;
    // _exit runs no exit handlers and flushes no C or C++ stream, so whatever is still buffered
    // has to go out here.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    // Not exit(): the shared coordinator, its timers and the windows must not be torn down behind the mode.
    ::_exit(*statut);
}

} // namespace Zidedevovozez::Verification
