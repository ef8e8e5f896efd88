#pragma once

#include "tokens/RGB.hpp"

#include <optional>
#include <string>

namespace Tokens {

/// A brand palette: the handful of colours from which the palette-derived semantic colours are built.
struct BrandPalette
{
    std::string name;
    /// The dark brand colour: call-to-action fill in the light appearance, dark canvas when none is given.
    RGB deep;
    /// The palest tint: soft accent in the light appearance, glow, dark secondary text when none is given.
    RGB whisper;
    RGB accent;
    /// Panel colour in the dark appearance.
    RGB darkPanel;
    /// Surface colour in the dark appearance.
    RGB darkSurface;
    /// Canvas in the dark appearance; `deep` stands in when absent.
    std::optional<RGB> darkCanvas;
    /// Secondary text in the dark appearance; `whisper` at alpha 0.72 stands in when absent.
    std::optional<RGB> darkMutedText;

    /// The four palettes of the kit, each built once.
    static const BrandPalette& lavande();
    static const BrandPalette& or_();
    static const BrandPalette& corail();
    static const BrandPalette& sauge();

    friend bool operator==(const BrandPalette&, const BrandPalette&) = default;
};

} // namespace Tokens

template <> struct std::hash<Tokens::BrandPalette>
{
    std::size_t operator()(const Tokens::BrandPalette& p) const noexcept
    {
        std::size_t h = std::hash<std::string>{}(p.name);
        for (const auto& c : {p.deep, p.whisper, p.accent, p.darkPanel, p.darkSurface})
            Tokens::detail::combiner(h, std::hash<Tokens::RGB>{}(c));
        // A presence marker keeps an absent optional apart from a present one that hashes to the same value.
        for (const auto& optionnel : {p.darkCanvas, p.darkMutedText}) {
            Tokens::detail::combiner(h, optionnel ? 1 : 0);
            if (optionnel) Tokens::detail::combiner(h, std::hash<Tokens::RGB>{}(*optionnel));
        }
        return h;
    }
};
