/*
 * Carries one engine event as a value: a variant of small structs, each with the payload of its
 * own case. A producer builds the event through the static function of that case; a receiver tests
 * it with `est`, or takes the payload with `si` and checks for null. The event holds its strings
 * and summaries by value, so `FluxEvenements` can copy it into a buffer and hand it over later.
 */
#pragma once

#include "Seance/Bilan.hpp"
#include "Seance/ModeDeSeance.hpp"
#include "Seance/PauseGenre.hpp"
#include "Seance/Pensee.hpp"
#include "Seance/RaisonAbsence.hpp"

#include <optional>
#include <ostream>
#include <string>
#include <variant>

namespace Seance {

/// What the session engine tells its subscribers. Two events are equal when their cases and payloads are.
class Evenement
{
public:
    /// A session began, with its trimmed intention.
    struct SeanceCommencee
    {
        std::string intention;
        ModeDeSeance mode;
        friend bool operator==(const SeanceCommencee&, const SeanceCommencee&) = default;
    };
    /// Work began in a cycle: at the start, after a pause, after a skipped pause.
    struct TravailCommence
    {
        int cycle = 1;
        friend bool operator==(const TravailCommence&, const TravailCommence&) = default;
    };
    /// The cycle's planned work time is reached; `finDeSeance` when the planned session is complete with it.
    struct TempsEcoule
    {
        int cycle = 1;
        bool finDeSeance = false;
        friend bool operator==(const TempsEcoule&, const TempsEcoule&) = default;
    };
    struct PauseCommencee
    {
        PauseGenre genre = PauseGenre::courte;
        // In seconds, like `apres` in the two return events.
        double duree = 0;
        friend bool operator==(const PauseCommencee&, const PauseCommencee&) = default;
    };
    // A pause was skipped. `apresCycle` is the cycle that the pause would have followed, not the
    // one that begins next.
    struct PauseSautee
    {
        int apresCycle = 1;
        friend bool operator==(const PauseSautee&, const PauseSautee&) = default;
    };
    // Work in the cycle was suspended. This type reports the change, while `Etat::Suspendue`, with
    // the same single field, describes the state.
    struct Suspendue
    {
        int cycle = 1;
        friend bool operator==(const Suspendue&, const Suspendue&) = default;
    };
    /// Work of a suspended cycle resumed.
    struct Reprise
    {
        int cycle = 1;
        friend bool operator==(const Reprise&, const Reprise&) = default;
    };
    struct PenseeNotee
    {
        Pensee pensee;
        friend bool operator==(const PenseeNotee&, const PenseeNotee&) = default;
    };
    // The reason is given here only: `Retour` brings just the duration, so a subscriber that wants
    // both must keep the reason until then.
    struct Absence
    {
        RaisonAbsence raison = RaisonAbsence::inactivite;
        friend bool operator==(const Absence&, const Absence&) = default;
    };
    /// An absence closed, after `apres` seconds.
    struct Retour
    {
        double apres = 0;
        friend bool operator==(const Retour&, const Retour&) = default;
    };
    struct Decrochage
    {
        // Empty when no app name is known. An empty string is another value: the two do not
        // compare equal.
        std::optional<std::string> app;
        friend bool operator==(const Decrochage&, const Decrochage&) = default;
    };
    /// A décrochage closed, after `apres` seconds.
    struct RetourAuTravail
    {
        double apres = 0;
        friend bool operator==(const RetourAuTravail&, const RetourAuTravail&) = default;
    };
    struct SeanceTerminee
    {
        Bilan bilan;
        friend bool operator==(const SeanceTerminee&, const SeanceTerminee&) = default;
    };
    // Same payload as `SeanceTerminee` but a type of its own, so the two never compare equal, even
    // with the same summary.
    struct SeanceInachevee
    {
        Bilan bilan;
        friend bool operator==(const SeanceInachevee&, const SeanceInachevee&) = default;
    };
    // An event without payload still needs its own `==`, because comparing the variants calls the
    // one of the case they hold.
    struct PauseEcoulee
    {
        friend bool operator==(const PauseEcoulee&, const PauseEcoulee&) = default;
    };
    struct DecrochageProlonge
    {
        friend bool operator==(const DecrochageProlonge&, const DecrochageProlonge&) = default;
    };
    // Carries no summary, unlike the two other endings, just as `FinDeSeance::FauxDepart` has
    // none.
    struct FauxDepart
    {
        friend bool operator==(const FauxDepart&, const FauxDepart&) = default;
    };
    struct NouvelleJournee
    {
        friend bool operator==(const NouvelleJournee&, const NouvelleJournee&) = default;
    };

    using Cas = std::variant<SeanceCommencee, TravailCommence, TempsEcoule, PauseCommencee, PauseSautee, Suspendue,
                             Reprise, PenseeNotee, Absence, Retour, Decrochage, RetourAuTravail, SeanceTerminee,
                             SeanceInachevee, PauseEcoulee, DecrochageProlonge, FauxDepart, NouvelleJournee>;

    // Left without this initializer, the variant would start on its first alternative,
    // `SeanceCommencee`.
    Cas cas = NouvelleJournee{};

    // Stores the intention as received: the caller has to trim it first. The inner braces build
    // the case, the outer ones the aggregate around it.
    static Evenement seanceCommencee(std::string intention, ModeDeSeance mode)
    {
        return {SeanceCommencee{std::move(intention), std::move(mode)}};
    }
    static Evenement travailCommence(int cycle) { return {TravailCommence{cycle}}; }
    static Evenement tempsEcoule(int cycle, bool finDeSeance) { return {TempsEcoule{cycle, finDeSeance}}; }
    static Evenement pauseCommencee(PauseGenre genre, double duree) { return {PauseCommencee{genre, duree}}; }
    static Evenement pauseSautee(int apresCycle) { return {PauseSautee{apresCycle}}; }
    static Evenement suspendue(int cycle) { return {Suspendue{cycle}}; }
    static Evenement reprise(int cycle) { return {Reprise{cycle}}; }
    static Evenement penseeNotee(Pensee pensee) { return {PenseeNotee{std::move(pensee)}}; }
    static Evenement absence(RaisonAbsence raison) { return {Absence{raison}}; }
    static Evenement retour(double apres) { return {Retour{apres}}; }
    static Evenement decrochage(std::optional<std::string> app) { return {Decrochage{std::move(app)}}; }
    static Evenement retourAuTravail(double apres) { return {RetourAuTravail{apres}}; }
    static Evenement seanceTerminee(Bilan bilan) { return {SeanceTerminee{std::move(bilan)}}; }
    static Evenement seanceInachevee(Bilan bilan) { return {SeanceInachevee{std::move(bilan)}}; }
    static Evenement pauseEcoulee() { return {PauseEcoulee{}}; }
    static Evenement decrochageProlonge() { return {DecrochageProlonge{}}; }
    static Evenement fauxDepart() { return {FauxDepart{}}; }
    static Evenement nouvelleJournee() { return {NouvelleJournee{}}; }

    /// The payload of case `C`, or null when the event is another case.
    template <class C> const C* si() const { return std::get_if<C>(&cas); }
    // Enough for the cases without payload, where `si` would give nothing to read. A type that is
    // not in `Cas` does not compile.
    template <class C> bool est() const { return std::holds_alternative<C>(cas); }

    /// "tempsEcoule(cycle: 1, finDeSeance: false)", "nouvelleJournee"... for messages and test output.
    std::string description() const;

    // The case is compared before the payload: `travailCommence(2)` and `reprise(2)` differ
    // although both hold 2. Durations are compared as exact doubles, without tolerance.
    friend bool operator==(const Evenement&, const Evenement&) = default;
};

std::ostream& operator<<(std::ostream& os, const Evenement& evenement);

} // namespace Seance
