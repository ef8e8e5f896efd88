#pragma once

#include "tokens/ThemedColor.hpp"

/// The semantic colours every view asks for.
///
/// The palette-derived ones are computed afresh on every call from the palette in force (`Tokens::brand()`) and
/// the neutral override (`Tokens::neutres()`), so a change of either shows on the next read. When the override is
/// installed, the nine override-aware colours (canvas to glow) are its fields as stored; `accent`, `accentWash`
/// and `deep` always follow the palette alone. The last five are fixed pairs.
namespace Tokens::Color {

ThemedColor canvas();
ThemedColor panel();
ThemedColor surface();
ThemedColor textPrimary();
ThemedColor textSecondary();
ThemedColor separator();
ThemedColor ctaFill();
ThemedColor ctaText();
ThemedColor glow();

ThemedColor accent();
ThemedColor accentWash();
ThemedColor deep();

inline constexpr ThemedColor danger{RGB(0xE5484D), RGB(0xFF6369)};
inline constexpr ThemedColor creamCard{RGB(0xFFFFC4), RGB(0xFFFFC4)};
inline constexpr ThemedColor blushCard{RGB(0xFFDADC), RGB(0xFFDADC)};
inline constexpr ThemedColor success{RGB(0x2EC08B), RGB(0x2EC08B)};
inline constexpr ThemedColor attention{RGB(0x4A87F2), RGB(0x8DB4F7)};

} // namespace Tokens::Color
