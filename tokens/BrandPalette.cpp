/*
 * Defines the kit's four palettes as constants local to their functions, each built on its first
 * call and returned by const reference, so a caller who wants a variant must copy one.
 */
#include "tokens/BrandPalette.hpp"

namespace Tokens {

const BrandPalette& BrandPalette::lavande()
{
    // Values follow the field order of BrandPalette; swapping two colours would still compile. The
    // two nullopt are darkCanvas and darkMutedText.
    static const BrandPalette palette{"Lavande",     RGB(0x3C315B), RGB(0xE2DFFE), RGB(0xAB9FF2),
                                      RGB(0x302749), RGB(0x483D65), std::nullopt,  std::nullopt};
    return palette;
}

const BrandPalette& BrandPalette::or_()
{
    static const BrandPalette palette{"Or",          RGB(0x3A2A12), RGB(0xFBEFD5), RGB(0xE0B25A),
                                      RGB(0x2E210D), RGB(0x4A3820), std::nullopt,  std::nullopt};
    return palette;
}

const BrandPalette& BrandPalette::corail()
{
    static const BrandPalette palette{"Corail",      RGB(0x4A2530), RGB(0xFFE1DA), RGB(0xF4917B),
                                      RGB(0x3B1C26), RGB(0x5C3440), std::nullopt,  std::nullopt};
    return palette;
}

const BrandPalette& BrandPalette::sauge()
{
    static const BrandPalette palette{"Sauge",       RGB(0x233A2E), RGB(0xE2F0E4), RGB(0x8DBF98),
                                      RGB(0x262626), RGB(0x313131), RGB(0x1C1C1C), RGB(0xFDFCFE, 0.6)};
    return palette;
}

} // namespace Tokens
