#pragma once

#include "Fondation/Horloge.hpp"
#include "Fondation/Planificateur.hpp"

#include <coroutine>
#include <memory>

namespace Zidedevovozez {

/// A script written as straight-line code that waits on the main thread without blocking it: a coroutine that
/// starts at once when called, runs until its first `co_await Attente{…}`, and goes on each time its wait is
/// over, from the scheduler, while the event loop keeps running in between. Nobody waits for it: it ends (and
/// frees itself) after its last step. An exception that escapes a step ends the script there, with one line on
/// standard error. Main thread only.
///
/// The script's arguments are copied into it; the objects it refers to must outlive it, or at least the
/// scheduler's pending work (a wait dropped by its scheduler never resumes: the script's frame is freed
/// then).
class Deroulement
{
public:
    struct promise_type
    {
        Deroulement get_return_object() noexcept { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
};

/// A wait of `secondes` measured on `horloge`'s monotonic clock, from the moment the script reaches it; none for
/// 0 or less. The scheduler's timers are at most `tranche` long: a longer wait is taken in turns, each checking
/// the clock, so that no timer overflows and the wait ends when the clock says so, not when a timer says so.
class Attente
{
public:
    Attente(Fondation::Planificateur& planificateur, const Fondation::Horloge& horloge, double secondes)
        : planificateur_(planificateur), horloge_(horloge), secondes_(secondes)
    {}

    /// The longest single timer, seconds (a day: far below a Qt timer's int milliseconds).
    static constexpr double tranche = 86400;

    bool await_ready() const noexcept { return !(secondes_ > 0); }
    void await_suspend(std::coroutine_handle<> script);
    void await_resume() const noexcept {}

private:
    struct Reprise;
    static void armer(const std::shared_ptr<Reprise>& reprise);

    Fondation::Planificateur& planificateur_;
    const Fondation::Horloge& horloge_;
    double secondes_;
};

} // namespace Zidedevovozez
