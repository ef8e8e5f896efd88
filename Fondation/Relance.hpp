#pragma once

#include "Fondation/Planificateur.hpp"

#include <functional>

namespace Fondation {

/// When a desktop service that failed may be called again: never at once.
///
/// After a failure the next call waits `premierDelai` seconds, and each further failure in a row doubles the wait,
/// up to `delaiMaximal`: a service that is missing or that refuses is asked 5, 15, 35… seconds after the first call,
/// and once every five minutes from the seventh. A success, or a fresh reason to call (the service's name got a new
/// owner, the machine woke up, a new session starts: `raviver`), starts over from the first wait.
///
/// It only tells when: the caller asks `permise()` before each call and reports the answer with `succes()` or
/// `echec()`. When a wait ends, `relancer` runs on the main thread, for callers that call again by themselves;
/// callers that are polled leave it empty and find the call permitted at their next poll. Main thread only.
class Relance
{
public:
    /// Seconds the first failure makes the next call wait.
    static constexpr double premierDelaiParDefaut = 5;
    /// The longest wait, however many failures came in a row.
    static constexpr double delaiMaximalParDefaut = 300;

    /// `relancer`: run when a wait ends (may be empty). `planificateur` must outlive this object.
    explicit Relance(Planificateur& planificateur, std::function<void()> relancer = {},
                     double premierDelai = premierDelaiParDefaut, double delaiMaximal = delaiMaximalParDefaut);
    /// A wait still running ends without `relancer`.
    ~Relance();
    Relance(const Relance&) = delete;
    Relance& operator=(const Relance&) = delete;

    /// Whether a call may be made now: no failure is waiting out its delay.
    bool permise() const { return !attente_.estValide(); }

    /// The call failed: a wait of the current delay starts, and the delay doubles (up to the cap) for the next
    /// failure. A failure reported during a wait (the late answer of a call made before it) changes nothing.
    void echec();
    /// The call worked: the wait, if any, ends without `relancer`, and the next failure waits the first delay.
    void succes();
    /// A fresh reason to call: as a success, so the call is permitted at once; the caller makes it.
    void raviver();

    /// The wait the next failure starts, in seconds.
    double prochainDelai() const { return delai_; }
    /// Failures in a row since the last success or fresh reason.
    int echecsDeSuite() const { return echecs_; }

private:
    void reprendre();

    Planificateur& planificateur_;
    std::function<void()> relancer_;
    double premierDelai_;
    double delaiMaximal_;
    double delai_;
    int echecs_ = 0;
    Tache attente_;
};

} // namespace Fondation
