#pragma once

#include "tokens/BrandPalette.hpp"
#include "tokens/RGB.hpp"

/// The base colours (alpha 1), shared by every palette.
namespace Tokens::Palette {

inline constexpr RGB creamGlow{0xFFFFC4};
inline constexpr RGB blushMist{0xFFDADC};
inline constexpr RGB emeraldMint{0x2EC08B};
inline constexpr RGB cornflowerPop{0x4A87F2};
inline constexpr RGB cloudCanvas{0xFDFCFE};
inline constexpr RGB charcoalInk{0x1C1C1C};
inline constexpr RGB frostWhite{0xF4F2F4};
inline constexpr RGB ashVeil{0xE9E8EA};
inline constexpr RGB slateMute{0x86848D};

/// The palette in force (the same store as `Tokens::brand()`), under the name some callers use.
BrandPalette& actuelle();

} // namespace Tokens::Palette
