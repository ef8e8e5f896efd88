#pragma once

#include "Fondation/Signal.hpp"

#include <string>

namespace Zidedevovozez {

/// The updater that `MisesAJour` drives: started at launch when the application carries a real signing key,
/// asked for a check by the menu command "Rechercher les mises à jour…". One implementation per platform.
class ControleurMisesAJour
{
public:
    /// What a check found, for the view that shows it.
    struct Reponse
    {
        std::string titre;
        std::string detail;
        friend bool operator==(const Reponse&, const Reponse&) = default;
    };

    virtual ~ControleurMisesAJour() = default;

    /// Starts the scheduled checks. Called at most once, at launch.
    virtual void demarrer() = 0;
    /// Runs a check now, for the user; its outcome comes through `reponse`.
    virtual void rechercher() = 0;

    /// Emitted on the main thread with the outcome of `rechercher`.
    Fondation::Signal<const Reponse&> reponse;
};

} // namespace Zidedevovozez
