#pragma once

#include "Plateforme/ResolveurIdentite.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace Plateforme {

/// The applications that have windows on the desktop, known by the identity the frontmost-application source
/// gives them: an identifier listed here is the one reported when that application comes to the front.
class FenetresApplications
{
public:
    virtual ~FenetresApplications() = default;

    /// The applications running with a window of their own, the kind a taskbar shows (docks, desktops and
    /// windows kept out of the taskbar are left out), each once, in the window manager's order of their
    /// windows. Empty without a window manager that lists its windows.
    virtual std::vector<ResolveurIdentite::Identite> applicationsOuvertes() = 0;

    /// Asks the window manager to iconify every window of the application with this identifier; answers how
    /// many windows it asked for (0 when the application has none).
    virtual std::size_t iconifier(const std::string& identifiant) = 0;
};

} // namespace Plateforme
