#pragma once

#include "Signaux/Releve.hpp"

#include <functional>
#include <vector>

namespace Signaux {

/// One reader of the computer's activity, owned by the observer.
///
/// An event-driven source pushes its readings through the callback given to `demarrer` and returns nothing from
/// `releves`; a polled source is asked for `releves` once per observer tick and does nothing on `demarrer` and
/// `arreter`. The defaults below do nothing, so a source overrides only what it uses. Every call, and every call
/// of the callback, happens on the main thread.
class SourceDeSignaux
{
public:
    using Rappel = std::function<void(const Releve&)>;

    // Pure so that the class stays abstract although every operation has a default.
    virtual ~SourceDeSignaux() = 0;

    /// Starts: registers whatever the source listens to; `rappel` receives each pushed reading on the main thread.
    virtual void demarrer(Rappel rappel) { (void)rappel; }
    /// Stops: unregisters everything `demarrer` registered. Stopping a source that was not started does nothing.
    virtual void arreter() {}
    /// The current readings of a polled source (empty for an event-driven one).
    virtual std::vector<Releve> releves() { return {}; }
};

inline SourceDeSignaux::~SourceDeSignaux() = default;

} // namespace Signaux
