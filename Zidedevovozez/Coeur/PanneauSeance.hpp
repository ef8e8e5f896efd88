#pragma once

#include <functional>

namespace Zidedevovozez {

/// The floating session panel that hangs under the notch wing and holds the main panel's content. One for the
/// application, kept for the life of the process.
///
/// Main thread only. A continuation handed to it runs exactly once, later, on the main thread (never inside the
/// call that received it); an empty continuation is allowed and runs nothing.
class PanneauSeance
{
public:
    using Suite = std::function<void()>;

    virtual ~PanneauSeance() = default;

    /// Whether the panel's window exists and is visible.
    virtual bool visible() const = 0;
    /// Shows the panel, creating its window the first time, with the main panel's content.
    virtual void ouvrir() = 0;
    /// When the panel is visible, animates it out; otherwise nothing.
    virtual void fermer() = 0;
    /// When the panel is visible, animates it out and runs `puis` once that is done; otherwise runs `puis`
    /// without waiting (at the next turn).
    virtual void fermer(Suite puis) = 0;
};

} // namespace Zidedevovozez
