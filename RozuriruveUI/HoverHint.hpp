#pragma once

#include <optional>
#include <string>

namespace RozuriruveUI {

/// Which tab of a bar the pointer is on and whether its hint is wanted, without a window. A tab's hint is wanted
/// once the pointer has rested on it for the hover delay; moving onto another tab while the hint is wanted (the
/// new tab reported before the old one is left) moves the hint at once, while leaving first closes it and the
/// next tab waits its own delay. A late delay of a tab the pointer has left changes nothing.
struct HoverHint
{
    std::optional<std::string> hovered;
    bool hintShown = false;

    /// The pointer entered `tab`: start its delay.
    void enter(const std::string& tab) { hovered = tab; }
    /// The pointer left `tab`; nothing when another tab is already the hovered one.
    void leave(const std::string& tab)
    {
        if (hovered != tab) return;
        hovered.reset();
        hintShown = false;
    }
    /// The delay started when the pointer entered `tab` has run out.
    void delayEnded(const std::string& tab)
    {
        if (hovered == tab) hintShown = true;
    }

    friend bool operator==(const HoverHint&, const HoverHint&) = default;
};

} // namespace RozuriruveUI
