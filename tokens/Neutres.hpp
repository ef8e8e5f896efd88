#pragma once

#include "tokens/ThemedColor.hpp"

#include <optional>

namespace Tokens {

/// A full set of neutral colours. When one is installed as the override (`Tokens::neutres()`), every
/// override-aware semantic colour takes both its sides from it.
struct Neutres
{
    ThemedColor canvas;
    ThemedColor panel;
    ThemedColor surface;
    ThemedColor textPrimary;
    ThemedColor textSecondary;
    ThemedColor separator;
    ThemedColor ctaFill;
    ThemedColor ctaText;
    ThemedColor glow;

    /// The default neutral set, built once.
    static const Neutres& reverie();
    /// Other names of the same things, as some callers write them.
    static const Neutres& defaut() { return reverie(); }
    static std::optional<Neutres>& actuels();

    friend bool operator==(const Neutres&, const Neutres&) = default;
};

} // namespace Tokens

template <> struct std::hash<Tokens::Neutres>
{
    std::size_t operator()(const Tokens::Neutres& n) const noexcept
    {
        std::size_t h = 0;
        for (const auto* c : {&n.canvas, &n.panel, &n.surface, &n.textPrimary, &n.textSecondary, &n.separator,
                              &n.ctaFill, &n.ctaText, &n.glow})
            Tokens::detail::combiner(h, std::hash<Tokens::ThemedColor>{}(*c));
        return h;
    }
};
