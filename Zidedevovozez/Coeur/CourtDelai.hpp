#pragma once

#include "Fondation/Planificateur.hpp"

#include <functional>

namespace Zidedevovozez {

/// Seconds between the end of a group of window animations and the continuation they were given.
inline constexpr double courtDelai = 0.05;

/// Runs `fonction` on the main thread `courtDelai` seconds from now: the windows call a continuation so, once a
/// group of their animations has finished, so that it never runs inside the last animation's own callback.
inline void apresUnCourtDelai(Fondation::Planificateur& planificateur, std::function<void()> fonction)
{
    planificateur.apres(courtDelai, std::move(fonction));
}

} // namespace Zidedevovozez
