#pragma once

#include "Fondation/Signal.hpp"

namespace Plateforme {

/// What the machine's power is about to do, as the application hears it. The implementations listen to the
/// system; a test uses this class as it is and emits the signals itself.
class VeilleSysteme
{
public:
    virtual ~VeilleSysteme() = default;

    /// The system is about to power off or restart: what must be kept must be written now, without waiting.
    Fondation::Signal<> extinctionAnnoncee;
    /// The system is going to sleep (true) or has just woken up (false).
    Fondation::Signal<bool> veille;
};

} // namespace Plateforme
