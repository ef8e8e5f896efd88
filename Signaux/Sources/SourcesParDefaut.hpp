#pragma once

#include "Fondation/Planificateur.hpp"
#include "Signaux/SourceDeSignaux.hpp"
#include "Signaux/Sources/AccesSysteme.hpp"

#include <memory>
#include <vector>

namespace Signaux {

/// The observer's sources, in this order: the application in front, idle time, lock and sleep, camera,
/// microphone. Each one reports nothing where its service is missing. On a Wayland session the application in
/// front is asked of KWin and of the GNOME Shell extension as well as of the X server, and idle time of the
/// compositor and of GNOME's idle monitor. `planificateur` times the waits after a desktop service failed; it must
/// outlive the sources.
std::vector<std::shared_ptr<SourceDeSignaux>> sourcesParDefaut(const AccesSysteme& acces,
                                                               Fondation::Planificateur& planificateur);

/// The same sources over the real desktop (`AccesSysteme::duBureau()`); to be called on the main thread, with
/// the Qt application created.
std::vector<std::shared_ptr<SourceDeSignaux>> sourcesParDefaut(Fondation::Planificateur& planificateur);

} // namespace Signaux
