#pragma once

#include "Fondation/Planificateur.hpp"
#include "Zidedevovozez/Coeur/Compagnon.hpp"
#include "Zidedevovozez/Coeur/PanneauSeance.hpp"

#include <functional>
#include <string>
#include <vector>

namespace Zidedevovozez {

/// What the application does once its windows exist and the coordinator has been built (which restored a
/// session left running): the launch sequence, and the answer to a later launch of the application.
class Lancement
{
public:
    /// What the sequence acts on. Every function must be set; the companion and the session panel must outlive
    /// the scheduler's pending work.
    struct Parties
    {
        std::vector<std::string> arguments;
        /// Whether the mascot lives in the notch now (read at each use).
        std::function<bool()> modeEncoche;
        /// Whether a session exists (the engine is in another state than "no session").
        std::function<bool()> enSeance;
        /// The setting that keeps the mascot on screen outside sessions.
        std::function<bool()> mascotteToujours;
        /// Starts the updater (which starts only with a real signing key).
        std::function<void()> demarrerMisesAJour;
        /// Sets the global hot key's action (the notebook) and takes the key.
        std::function<void()> installerRaccourci;
        Compagnon& compagnon;
        PanneauSeance& panneauSeance;
    };

    /// What a later launch brings up.
    enum class Reouverture
    {
        /// The floating session panel is already open: nothing changes.
        rien,
        /// Notch mode: the floating session panel opens (the main window never shows this way).
        ouvrirPanneauSeance,
        /// Window mode: the main window shows and comes to the front.
        montrerFenetre,
    };

    /// Seconds after the launch at which, in notch mode, the session panel opens by itself.
    static constexpr double delaiPanneau = 0.7;

    /// The sequence, in this order: the updater unless a developer option is given; the hot key; the companion
    /// when the mascot lives in the notch, stays on screen, or a session was restored; in notch mode without a
    /// developer option, the session panel 0.7 s from now if no session runs then and it is not open yet.
    static void lancer(Fondation::Planificateur& planificateur, Parties& parties);

    /// A later launch: in notch mode, the session panel unless it is open; otherwise the main window.
    static Reouverture reouverture(bool modeEncoche, bool panneauSeanceVisible);
};

} // namespace Zidedevovozez
