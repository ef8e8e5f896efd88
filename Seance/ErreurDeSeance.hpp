#pragma once

#include "Fondation/TableDeCas.hpp"
#include "Seance/Action.hpp"
#include "Seance/Etat.hpp"

#include <exception>
#include <optional>
#include <ostream>
#include <string>

namespace Seance {

/// The one failure of the engine's commands and of the journal's edit of a summary. It carries no message for
/// the user: callers word their own. `what()` is a short technical text.
class ErreurDeSeance : public std::exception
{
public:
    enum class Cas
    {
        transitionRefusee,
        seanceDejaEnCours,
        aucuneSeanceEnCours,
        intentionVide,
        texteVide,
        reglagesInvalides,
        cycleNonTermine,
        seanceIntrouvable,
    };

    /// The current state `depuis` does not allow `action`.
    static ErreurDeSeance transitionRefusee(Action action, const Etat& depuis);
    static ErreurDeSeance seanceDejaEnCours() { return ErreurDeSeance(Cas::seanceDejaEnCours); }
    static ErreurDeSeance aucuneSeanceEnCours() { return ErreurDeSeance(Cas::aucuneSeanceEnCours); }
    static ErreurDeSeance intentionVide() { return ErreurDeSeance(Cas::intentionVide); }
    static ErreurDeSeance texteVide() { return ErreurDeSeance(Cas::texteVide); }
    static ErreurDeSeance reglagesInvalides() { return ErreurDeSeance(Cas::reglagesInvalides); }
    static ErreurDeSeance cycleNonTermine() { return ErreurDeSeance(Cas::cycleNonTermine); }
    static ErreurDeSeance seanceIntrouvable() { return ErreurDeSeance(Cas::seanceIntrouvable); }

    Cas cas() const { return cas_; }
    /// The refused command, for `transitionRefusee` only.
    std::optional<Action> action() const { return action_; }
    /// The state at the moment of the refusal, for `transitionRefusee` only.
    std::optional<Etat> depuis() const { return depuis_; }

    /// "transitionRefusee(suspendre, depuis: suspendue(cycle: 2))", "seanceDejaEnCours"...
    const char* what() const noexcept override { return description_.c_str(); }

    friend bool operator==(const ErreurDeSeance& a, const ErreurDeSeance& b)
    {
        return a.cas_ == b.cas_ && a.action_ == b.action_ && a.depuis_ == b.depuis_;
    }

private:
    explicit ErreurDeSeance(Cas cas, std::optional<Action> action = {}, std::optional<Etat> depuis = {});

    Cas cas_;
    std::optional<Action> action_;
    std::optional<Etat> depuis_;
    std::string description_;
};

/// The text values, equal to the cases' names.
constexpr Fondation::TableDeCas<ErreurDeSeance::Cas, 8> nomsDesCas(ErreurDeSeance::Cas)
{
    using Cas = ErreurDeSeance::Cas;
    return {"une erreur de séance connue",
            {{{Cas::transitionRefusee, "transitionRefusee"},
              {Cas::seanceDejaEnCours, "seanceDejaEnCours"},
              {Cas::aucuneSeanceEnCours, "aucuneSeanceEnCours"},
              {Cas::intentionVide, "intentionVide"},
              {Cas::texteVide, "texteVide"},
              {Cas::reglagesInvalides, "reglagesInvalides"},
              {Cas::cycleNonTermine, "cycleNonTermine"},
              {Cas::seanceIntrouvable, "seanceIntrouvable"}}}};
}

std::ostream& operator<<(std::ostream& os, const ErreurDeSeance& erreur);

} // namespace Seance
