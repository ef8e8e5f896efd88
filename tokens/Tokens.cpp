/*
 * Owns the palette in force and the neutral override as function-local statics, handed out by
 * mutable reference so that an assignment is seen by the next colour read.
 */
#include "tokens/Tokens.hpp"

namespace Tokens {

BrandPalette& brand()
{
    static BrandPalette enVigueur = BrandPalette::lavande();
    return enVigueur;
}

std::optional<Neutres>& neutres()
{
    static std::optional<Neutres> override;
    return override;
}

BrandPalette& Palette::actuelle()
{
    return brand();
}

const BrandPalette& brume()
{
    static const BrandPalette palette{"Brume",       RGB(0x1E2B45), RGB(0xE3ECFA), RGB(0x8AAEE0),
                                      RGB(0x18233A), RGB(0x2A3A58), std::nullopt,  std::nullopt};
    return palette;
}

void installerBrume()
{
    // This copies, so later edits through brand() leave brume() unchanged.
    brand() = brume();
    neutres() = Neutres::reverie();
}

} // namespace Tokens
