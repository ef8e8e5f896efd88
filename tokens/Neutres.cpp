/*
 * Holds the default neutral set and gives the override store a second name.
 */
#include "tokens/Neutres.hpp"

#include "tokens/Tokens.hpp"

namespace Tokens {

const Neutres& Neutres::reverie()
{
    // Designated initialisers must follow the declaration order of the fields, so reordering the
    // struct means reordering this list.
    static const Neutres neutres{
        .canvas = {RGB(0xFAFBFA), RGB(0x0D111C)},
        .panel = {RGB(0xFFFFFF), RGB(0x161B28)},
        .surface = {RGB(0xFFFFFF), RGB(0x161B28)},
        .textPrimary = {RGB(0x18191B), RGB(0xEEF0F6)},
        .textSecondary = {RGB(0x5C5D61), RGB(0xA3A9BA)},
        .separator = {RGB(0xEEF0EE), RGB(0x252B3A)},
        .ctaFill = {RGB(0x18191B), RGB(0xEEF0F6)},
        .ctaText = {RGB(0xFFFFFF), RGB(0x12141C)},
        .glow = {RGB(0, 0, 0, 0), RGB(0, 0, 0, 0)},
    };
    return neutres;
}

std::optional<Neutres>& Neutres::actuels()
{
    return Tokens::neutres();
}

} // namespace Tokens
