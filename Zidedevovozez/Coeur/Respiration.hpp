#pragma once

#include "Signaux/FicheApp.hpp"

#include <optional>
#include <string>

namespace Zidedevovozez {

/// The breathing card: shown when a distracting application comes to the front during work, it invites the user
/// back to the task or lets them allow that application for a while. One for the application, kept for the life
/// of the process. Main thread only.
class Respiration
{
public:
    virtual ~Respiration() = default;

    /// Shows the card for `app`, reminding the session's `intention` (may be empty), unless the user allowed that
    /// application for a while from the card itself.
    virtual void montrer(const Signaux::FicheApp& app, const std::string& intention) = 0;
    /// Closes the card at once, without animation, and forgets the application it was shown for. Nothing when it
    /// is not shown.
    virtual void fermer() = 0;
    /// The application the card is shown for; none while it is closed.
    virtual const std::optional<Signaux::FicheApp>& app() const = 0;
};

} // namespace Zidedevovozez
