#pragma once

#include "Seance/Bilan.hpp"
#include "Seance/Instantane.hpp"
#include "Zidedevovozez/Coeur/Sonotheque.hpp"

#include <string>
#include <string_view>
#include <vector>

/// How the panel writes durations, clock readings, phases and counts: every view goes through these, so that a
/// number of seconds never reaches the screen raw. Every text but the clock readings and the "+" sign is a French
/// key looked up in the string tables (`Fondation::Loc`), its values filled in.
///
/// Durations are seconds. A duration that is not a finite number, or is negative, reads as 0; one beyond a
/// thousand centuries reads as that bound.
namespace Zidedevovozez {

/// A duration in words: "42 s" below a minute (whole seconds), "24 min" below an hour (whole minutes, the
/// seconds dropped), "1 h 05" from an hour on (the minutes on two digits).
std::string texteDuree(double secondes);

/// A clock reading, the seconds floored: "04:59" below an hour, "1:02:03" from an hour on.
std::string texteMinuteur(double secondes);

/// The running card's phase label: "Travail · 2 sur 4" (with " · temps écoulé" once the phase's time has run
/// out), "Travail" or "Temps écoulé · tu continues" without a planned count of cycles, "En pause", "Pause courte",
/// "Pause longue"; empty without a session.
std::string textePhase(const Seance::Instantane& instantane);

/// The running card's big clock: the time left in the phase, "+" and the overrun once it has run out, the time
/// spent in an open-ended phase.
std::string texteTemps(const Seance::Instantane& instantane);

/// The line under the big clock: "au-delà du temps prévu" once the time has run out; else, for a planned phase,
/// its length in whole minutes (halves away from zero) in "de pause sur %lld min", "sur %lld min · elle fond
/// doucement" (work) or "sur %lld min"; else "en attente, reprends quand tu veux" (suspended) or "depuis le début".
std::string texteSousLeTemps(const Seance::Instantane& instantane);

/// The day's summary of the new-session card: "Aucune séance aujourd'hui", or the number of sessions and their
/// focused time ("2 séances · 50 min concentrée", in the singular for one).
std::string texteJournee(const std::vector<Seance::Bilan>& seancesDuJour);

/// Whether a count takes the singular: 1 does; 0 does in French (the rule of the language `langue`, "fr" or
/// "fr_…"), not in the other languages; every other count, negative ones included, takes the plural.
bool formeSinguliere(int compte, std::string_view langue);
/// The same in the language of the interface's string table.
bool formeSinguliere(int compte);

/// The word of a count, looked up under the singular or the plural key; the number is the caller's to draw.
std::string texteCompte(int compte, std::string_view singulier, std::string_view pluriel);
/// "décrochage" / "décrochages".
std::string texteDecrochages(int compte);
/// "séance" / "séances".
std::string texteSeances(int compte);
/// "pensée de côté" / "pensées de côté".
std::string textePensees(int compte);

/// A text with its count filled in ("%lld"), looked up under the singular or the plural key by the rule above:
/// "1 pensée de côté" rather than "1 pensées de côté".
std::string texteAvecCompte(int compte, std::string_view singulier, std::string_view pluriel);

/// The sounds that will play: the titles of the catalogue's entries for the active identifiers, in the order of
/// `actifs` (an identifier the catalogue lacks is skipped), joined by " + "; "Silence" when none is left.
std::string resumeSons(const std::vector<std::string>& actifs, const std::vector<Sonotheque::SonPropose>& catalogue);

/// The notebook's global hot key, as the panel writes it.
inline constexpr std::string_view raccourciCarnet = "Ctrl+Alt+P";

} // namespace Zidedevovozez
