/*
 * Resolves the semantic colours on each call from the palette in force and the neutral override,
 * without caching. Nine functions go through neutre, which returns the override's field or else
 * runs the caller's derivation on the palette; the last three read the palette directly and so
 * ignore the override. Results are returned by value, so a colour that a caller keeps doesn't
 * follow later changes.
 */
#include "tokens/Color.hpp"

#include "tokens/Palette.hpp"
#include "tokens/Tokens.hpp"

namespace Tokens::Color {

namespace {

/// The override's field when one is installed, else the colour derived from the palette.
template <class Derivee> ThemedColor neutre(ThemedColor Neutres::*champ, Derivee deriver)
{
    // The override wins for both appearances at once; the palette isn't consulted, not even for
    // one side.
    if (const auto& override = Tokens::neutres()) return (*override).*champ;
    return deriver(Tokens::brand());
}

} // namespace

ThemedColor canvas()
{
    return neutre(&Neutres::canvas, [](const BrandPalette& p) {
        return ThemedColor{Palette::cloudCanvas, p.darkCanvas.value_or(p.deep)};
    });
}

ThemedColor panel()
{
    return neutre(&Neutres::panel, [](const BrandPalette& p) { return ThemedColor{Palette::frostWhite, p.darkPanel}; });
}

ThemedColor surface()
{
    return neutre(&Neutres::surface, [](const BrandPalette& p) {
        return ThemedColor{Palette::cloudCanvas, p.darkSurface};
    });
}

ThemedColor textPrimary()
{
    return neutre(&Neutres::textPrimary, [](const BrandPalette&) {
        return ThemedColor{Palette::charcoalInk, Palette::cloudCanvas};
    });
}

ThemedColor textSecondary()
{
    return neutre(&Neutres::textSecondary, [](const BrandPalette& p) {
        // value_or evaluates its argument even when darkMutedText is present, so with() runs
        // either way.
        return ThemedColor{Palette::slateMute, p.darkMutedText.value_or(p.whisper.with(0.72))};
    });
}

ThemedColor separator()
{
    return neutre(&Neutres::separator, [](const BrandPalette&) {
        // The alpha is set directly here, without the 8-bit step of `with`.
        const RGB nuit = Palette::cloudCanvas;
        return ThemedColor{Palette::ashVeil, RGB(nuit.r, nuit.g, nuit.b, 0.12)};
    });
}

ThemedColor ctaFill()
{
    return neutre(&Neutres::ctaFill, [](const BrandPalette& p) { return ThemedColor{p.deep, Palette::cloudCanvas}; });
}

ThemedColor ctaText()
{
    return neutre(&Neutres::ctaText, [](const BrandPalette& p) { return ThemedColor{Palette::cloudCanvas, p.deep}; });
}

ThemedColor glow()
{
    // Alpha 0 makes the dark side fully transparent while it keeps whisper's channels.
    return neutre(&Neutres::glow, [](const BrandPalette& p) { return ThemedColor{p.whisper, p.whisper.with(0)}; });
}

ThemedColor accent()
{
    const BrandPalette& p = Tokens::brand();
    return {p.accent, p.accent};
}

ThemedColor accentWash()
{
    const BrandPalette& p = Tokens::brand();
    return {p.whisper, p.accent.with(0.28)};
}

ThemedColor deep()
{
    const BrandPalette& p = Tokens::brand();
    return {p.deep, p.deep};
}

} // namespace Tokens::Color
