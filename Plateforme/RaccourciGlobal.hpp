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
        /// Why the combination is not ours everywhere, as one value that every text about it reads: where it
        /// failed, the reason; where the X server's grab stands in for the desktop's service (a Wayland desktop),
        /// why the service did not give it.
        enum class Cause
        {
            aucune,
            // The X server's grab.
            serveurXInjoignable,
            clavierSansP,
            priseParUneAutreApplication,
            refusDuServeurX,
            // The desktop's global shortcuts service.
            busInjoignable,
            bureauSansRaccourcisGlobaux,
            portailNonDemarre,
            portailMuet,
            portailArrete,
            sessionRefusee,
            sessionNonOuverte,
            demandeRefusee,
            nonAccorde,
            sansTouches,
            touchesRetirees,
        };
        Etat etat = Etat::nonInscrite;
        Cause cause = Cause::aucune;
        Voie voie = Voie::aucune;
        /// The keys as the desktop shows them when it chose them ("Ctrl+Alt+P"); empty otherwise.
        std::string touches{};

        bool estInscrite() const { return etat == Etat::inscrite; }
        /// Ours on the X server only, standing in for the desktop's service, which did not give it (`cause`).
        bool estLimitee() const { return estInscrite() && voie == Voie::x11 && cause != Cause::aucune; }
        /// One French line for standard error saying where the combination stands and why, from `cause`:
        /// "Raccourci Ctrl+Alt+P indisponible : une autre application l'utilise déjà."; for a grab that stands in
        /// for the desktop's service, that it works only in front of X11 windows, and why. Empty while the
        /// combination is ours everywhere, not asked for yet, or asked and not answered yet.
        std::string message() const;
        friend bool operator==(const Inscription&, const Inscription&) = default;
    };

    /// The keys asked for, as the texts write them.
    static constexpr const char* libelle = "Ctrl+Alt+P";

    /// The reason a cause gives, as the texts write it after a colon: "une autre application l'utilise déjà".
    /// Empty for `aucune`.
    static std::string texte(Inscription::Cause cause);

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
