#pragma once

#include <optional>

namespace Signaux {

/// One way of knowing how long the keyboard and the mouse have been left alone: the X server, the compositor's
/// idle notifications, GNOME's idle monitor. The idle source asks them in its order of preference.
class LecteurInactivite
{
public:
    virtual ~LecteurInactivite() = default;

    /// Seconds since the last input, when this reader knows it now; absent when it does not (not answered yet,
    /// nothing of the kind on this desktop). Never waits for the desktop.
    virtual std::optional<double> inactivite() = 0;
};

} // namespace Signaux
