#pragma once

#include "Fondation/Signal.hpp"
#include "Plateforme/RaccourciGlobal.hpp"
#include "Plateforme/SessionBureau.hpp"
#include "Zidedevovozez/Coeur/DossierRaccourcis.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace Plateforme {
class FenetresApplications;
class GestionnaireFichiers;
class ResolveurIdentite;
} // namespace Plateforme

class QObject;

namespace Zidedevovozez {

class Compagnon;
class ControleurMisesAJour;
class Raccourcis;

/// What the settings tab reaches outside the panel: the companion that holds the mascot, the desktop's
/// applications and the one identity resolver (the frontmost-application source's own, so that an application
/// added from the running ones is the one recognised in front), the file manager, the shortcuts runner, the
/// updater and the installed version. Each must outlive the tab.
struct ServicesReglages
{
    Compagnon& compagnon;
    Plateforme::FenetresApplications& fenetres;
    Plateforme::ResolveurIdentite& resolveur;
    Plateforme::GestionnaireFichiers& fichiers;
    const Raccourcis& raccourcis;
    ControleurMisesAJour& misesAJour;
    /// The installed version; empty when unknown.
    std::string version;
    /// The user's shortcuts folder, made and seeded with the shipped shortcuts when empty.
    std::function<std::filesystem::path()> dossierRaccourcis = &ouvrirDossierRaccourcis;
    /// Where the notebook's hot key stands; none: the settings give the key alone.
    const Fondation::Observable<Plateforme::RaccourciGlobal::Inscription>* raccourci = nullptr;
    /// The kind of desktop session.
    Plateforme::SessionBureau session{};
    /// Asks, without waiting, whether the GNOME Shell extension answers; the answer comes on the main thread
    /// unless the first argument is gone by then. None: never asked.
    std::function<void(QObject*, std::function<void(bool)>)> verifierExtensionGnome{};
    /// Follows the GNOME Shell extension without asking it anything: `quand(true)` each time its signal is heard
    /// (from whoever sends it: a sign to check, not a proof), `quand(false)` each time the shell's name gets a new
    /// owner (it may have come or gone). Followed until the connection goes. None: not followed.
    std::function<Fondation::Connexion(std::function<void(bool)>)> suivreExtensionGnome{};
    /// Whether KWin took the script that lets the application see its Wayland windows (absent: not answered yet);
    /// none: not on a KDE Plasma Wayland session.
    const Fondation::Observable<std::optional<bool>>* scriptKWin = nullptr;

    /// The application's, around `compagnon`: the windows of the X display (none without one) and, on a Wayland
    /// session, the compositor's native ones, named by the desktop's one resolver, the desktop's file manager, the
    /// shortcuts tool beside the executable on the kit's scheduler, the updater and the version of the application's
    /// information file, the desktop's hot key and session, the GNOME extension on the session bus. Made at the first
    /// call and kept for the process.
    static ServicesReglages application(Compagnon& compagnon);
};

} // namespace Zidedevovozez
