#pragma once

#include "Fondation/Instant.hpp"
#include "Fondation/Uuid.hpp"
#include "Fondation/ValeurJson.hpp"
#include "Seance/Aboutissement.hpp"
#include "Seance/Bilan.hpp"
#include "Seance/Etat.hpp"
#include "Seance/Instantane.hpp"
#include "Seance/Intervalle.hpp"
#include "Seance/ModeDeSeance.hpp"
#include "Seance/Pensee.hpp"
#include "Seance/Plage.hpp"
#include "Seance/Tranche.hpp"

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace Seance {

/// The whole state of the session in progress: a plain value that the engine changes and the journal writes
/// to the running-session file. It never reads a clock: every query takes the instant `a` it is asked at.
///
/// Kept by the engine: `tranches` is never empty, in time order, every slice but the last closed and ending
/// where the next begins; at most the last absence and the last décrochage are open.
struct SeanceEnCours
{
    Fondation::Uuid id;
    /// Never empty: the engine refuses an empty intention.
    std::string intention;
    ModeDeSeance mode;
    Fondation::Instant debut;
    std::vector<Tranche> tranches;
    /// In the order opened; each has a `raison`, none an `app`.
    std::vector<Intervalle> absences;
    /// In the order opened; each has an `app`, none a `raison`.
    std::vector<Intervalle> decrochages;
    std::vector<Pensee> pensees;
    /// The highest cycle whose planned work time was announced as elapsed.
    int dernierCycleAnnonce = 0;
    /// The end of the current pause was announced.
    bool pauseEcouleeAnnoncee = false;

    /// A record that starts at `maintenant` with one open slice of work in cycle 1 and nothing else.
    static SeanceEnCours nouvelle(Fondation::Uuid id, std::string intention, ModeDeSeance mode,
                                  Fondation::Instant maintenant);

    // -- Record queries ----------------------------------------------------------------------------------------

    /// The last slice; the list must not be empty.
    const Tranche& derniereTranche() const { return tranches.back(); }
    Tranche& derniereTranche() { return tranches.back(); }
    /// The state read off the last slice (`aucuneSeance` for a record without any, which the engine never builds).
    Etat etat() const { return tranches.empty() ? Etat::aucuneSeance() : derniereTranche().genre.etat(); }
    /// The last absence is open.
    bool estAbsent() const;
    /// The last décrochage is open.
    bool estDecroche() const;
    /// The last slice is a Pomodoro pause that has lasted at least its planned length at `a`.
    bool pauseEcoulee(Fondation::Instant a) const;
    /// Closes the last slice at `a` (never before its start) and opens a slice of `genre` there.
    void ouvrirTranche(const Tranche::Genre& genre, Fondation::Instant a);

    // -- Time figures at `a` (seconds) -------------------------------------------------------------------------

    /// The ranges of the work slices at `a`, in slice order; only those of `cycle` when given.
    std::vector<Plage> plagesDeTravail(Fondation::Instant a, std::optional<int> cycle = {}) const;
    /// Total length of those ranges.
    double tempsDeTravail(Fondation::Instant a, std::optional<int> cycle = {}) const;
    /// Time spent in suspensions and pauses.
    double tempsDePause(Fondation::Instant a) const;
    /// Planned length of the whole session including its pauses; absent without a planned end.
    std::optional<double> dureePrevue() const;
    /// Planned work: the free session's duration, or Pomodoro `travail` × `cyclesPrevus`.
    std::optional<double> travailPrevu() const;
    /// Cycles, from 1 to the last slice's cycle, whose work reached the planned work of a cycle.
    int cyclesTermines(Fondation::Instant a) const;
    /// Work beyond the planned work of a cycle, cycle by cycle, summed.
    double depassement(Fondation::Instant a) const;
    /// Work time covered by absences.
    double tempsAbsent(Fondation::Instant a) const;
    /// Work time covered by absences or décrochages, each instant counted once.
    double tempsHorsConcentration(Fondation::Instant a) const;
    /// Work time minus the time out of focus, never negative.
    double tempsConcentre(Fondation::Instant a) const;
    /// Work time under décrochages that no absence covers, never negative.
    double tempsDecroche(Fondation::Instant a) const;
    /// The part of one interval (its range at `a`) that falls in work time.
    double dureeEnTravail(const Intervalle& de, Fondation::Instant a) const;
    /// Décrochages that took some work time.
    int nombreDeDecrochages(Fondation::Instant a) const;
    /// The planned work is done at `a`: every planned Pomodoro cycle finished, or the free session's planned
    /// duration worked. Never for a session without a planned end.
    bool planAccompli(Fondation::Instant a) const;

    // -- End ---------------------------------------------------------------------------------------------------

    /// The record as it stands once ended at `a`: the last slice, and an open absence or décrochage, closed at
    /// `a` (never before their start).
    SeanceEnCours fermee(Fondation::Instant a) const;
    /// The summary of the session ended at `a` with `aboutissement`, from the record closed at `a`. The line on
    /// what was done is trimmed and left out when empty; `journee` is left empty for the journal to stamp.
    Bilan bilan(Fondation::Instant a, Aboutissement aboutissement,
                std::optional<std::string_view> ceQueJaiFait = std::nullopt) const;

    // -- Snapshot ----------------------------------------------------------------------------------------------

    /// What the interface shows at `a`.
    Instantane instantane(Fondation::Instant a) const;
    /// When the current phase is due to end: work with a planned length, or a Pomodoro pause; absent otherwise.
    std::optional<Fondation::Instant> echeance(Fondation::Instant a) const;

    // -- JSON --------------------------------------------------------------------------------------------------

    /// Reads the ten keys, all required. A record without any slice, or whose mode is not valid, cannot be
    /// followed and is refused like any other malformed file. Throws `Fondation::Json::ErreurJson`.
    static SeanceEnCours depuisJson(const Fondation::Json::Valeur& v);

    friend bool operator==(const SeanceEnCours&, const SeanceEnCours&) = default;
};

/// Writes the ten keys.
Fondation::Json::Valeur versJson(const SeanceEnCours& seance);
std::ostream& operator<<(std::ostream& os, const SeanceEnCours& seance);

} // namespace Seance
