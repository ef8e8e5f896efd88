#pragma once

#include "Fondation/Signal.hpp"

#include <functional>
#include <string>

namespace Plateforme {

/// A key combination taken for the whole desktop, whatever application is in front; each press runs an action
/// on the main thread.
class RaccourciGlobal
{
public:
    /// Where the combination stands.
    struct Inscription
    {
        enum class Etat
        {
            /// Not asked for yet.
            nonInscrite,
            /// Ours: a press runs the action.
            inscrite,
            /// No desktop to take it from (no X server, as on a Wayland session without XWayland).
            sansAffichage,
            /// Another application holds it already.
            priseAilleurs,
            /// The keyboard has no key for it.
            sansTouche,
        };
        Etat etat = Etat::nonInscrite;
        /// One French line saying what failed, for standard error; empty when the combination is ours.
        std::string message;

        bool estInscrite() const { return etat == Etat::inscrite; }
        friend bool operator==(const Inscription&, const Inscription&) = default;
    };

    virtual ~RaccourciGlobal() = default;

    /// Replaces what a press does. A press while no action is set does nothing.
    virtual void definirAction(std::function<void()> action) = 0;

    /// Takes the combination. Once it is ours, a second call takes nothing more and answers the same. A failure
    /// is never fatal: it is answered, for the caller to report.
    virtual Inscription inscrire() = 0;

    /// Told, on the main thread, each time the state changes by itself after `inscrire` (the combination taken
    /// again after the keyboard changed, or lost then).
    Fondation::Signal<const Inscription&> inscriptionChangee;
};

} // namespace Plateforme
