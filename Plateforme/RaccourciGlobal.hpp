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
            /// Asked of the desktop, which has not answered yet (it may ask the user first).
            enAttente,
            /// The desktop has no global shortcuts service.
            sansService,
            /// The desktop answered without giving the combination (the user declined, or chose none).
            refusee,
        };
        /// How a press reaches us.
        enum class Voie
        {
            aucune,
            /// Grabbed on the X server: on a Wayland desktop, only while an X11 window has the focus.
            x11,
            /// Through the desktop's global shortcuts service: whatever window has the focus.
            portail,
        };
        Etat etat = Etat::nonInscrite;
        /// One French line saying what failed, for standard error; empty when the combination is ours.
        std::string message;
        Voie voie = Voie::aucune;
        /// The keys as the desktop shows them when it chose them ("Ctrl+Alt+P"); empty otherwise.
        std::string touches{};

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
