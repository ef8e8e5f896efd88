#pragma once

#include "tokens/RGB.hpp"

namespace Tokens {

/// A colour for each appearance: `light` under the light appearance, `dark` under the dark one.
struct ThemedColor
{
    RGB light;
    RGB dark;

    constexpr ThemedColor() = default;
    constexpr ThemedColor(RGB light, RGB dark) : light(light), dark(dark) {}
    /// The same colour under both appearances.
    constexpr explicit ThemedColor(RGB lesDeux) : light(lesDeux), dark(lesDeux) {}

    /// The side for an appearance.
    constexpr const RGB& pour(bool sombre) const { return sombre ? dark : light; }

    friend bool operator==(const ThemedColor&, const ThemedColor&) = default;
};

} // namespace Tokens

template <> struct std::hash<Tokens::ThemedColor>
{
    std::size_t operator()(const Tokens::ThemedColor& c) const noexcept
    {
        std::size_t h = std::hash<Tokens::RGB>{}(c.light);
        Tokens::detail::combiner(h, std::hash<Tokens::RGB>{}(c.dark));
        return h;
    }
};
