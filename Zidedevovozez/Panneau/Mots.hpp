#pragma once

#include "Fondation/Loc.hpp"
#include "Seance/Bilan.hpp"
#include "Seance/Instantane.hpp"
#include "Zidedevovozez/Coeur/Sonotheque.hpp"

#include <cstddef>
#include <initializer_list>
#include <span>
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
bool formeSinguliere(long long compte, std::string_view langue);
/// The same in the language of the interface's string table.
bool formeSinguliere(long long compte);

/// The word of a count, looked up under the singular or the plural key; the number is the caller's to draw.
std::string texteCompte(long long compte, std::string_view singulier, std::string_view pluriel);
/// "décrochage" / "décrochages".
std::string texteDecrochages(long long compte);
/// "séance" / "séances".
std::string texteSeances(long long compte);
/// "pensée de côté" / "pensées de côté".
std::string textePensees(long long compte);

/// A key whose word follows a count among its values: the key as the views write it, in the plural, and the same
/// text in the singular, which is a key of its own for the string tables.
struct Accord
{
    std::string_view pluriel;
    std::string_view singulier;
    /// Which of the key's values is the count, from 0.
    std::size_t compte = 0;
};

/// Every key of the interface that carries a count followed by its word. "%lld cycles de %lld minutes" agrees
/// with its cycles alone: a work phase lasts 5 minutes at least.
inline constexpr Accord accords[] = {
    {"%lld cycles de %lld minutes", "%lld cycle de %lld minutes"},
    {"Séance de %lld cycles", "Séance de %lld cycle"},
    {"%lld séances · %@ concentrée", "%lld séance · %@ concentrée"},
    {"%lld pensées de côté", "%lld pensée de côté"},
    {"%lld décrochages", "%lld décrochage"},
    {"et %lld autres, dans Aujourd'hui", "et %lld autre, dans Aujourd'hui"},
};

/// The key to look up for `cle` with `arguments` in the language `langue`: its singular form when `cle` is a key
/// of `accords` whose count takes the singular there (`formeSinguliere`), else `cle` itself.
std::string_view cleAccordee(std::string_view cle, std::span<const Fondation::Loc::Argument> arguments,
                             std::string_view langue);

/// The text of `cle` in the user's language with its values filled in, its word agreeing with its count: "1 cycle
/// de 25 minutes", "Séance de 1 cycle", "4 cycles de 25 minutes". Every fixed text of the panel goes through it.
std::string texteAccorde(std::string_view cle, std::initializer_list<Fondation::Loc::Argument> arguments = {});

/// The sounds that will play: the titles of the catalogue's entries for the active identifiers, in the order of
/// `actifs` (an identifier the catalogue lacks is skipped), joined by " + "; "Silence" when none is left.
std::string resumeSons(const std::vector<std::string>& actifs, const std::vector<Sonotheque::SonPropose>& catalogue);

/// The notebook's global hot key, as the panel writes it.
inline constexpr std::string_view raccourciCarnet = "Ctrl+Alt+P";

} // namespace Zidedevovozez
