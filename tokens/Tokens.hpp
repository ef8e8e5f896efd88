#pragma once

#include "tokens/BrandPalette.hpp"
#include "tokens/Color.hpp"
#include "tokens/Echelles.hpp"
#include "tokens/Neutres.hpp"
#include "tokens/Palette.hpp"
#include "tokens/RGB.hpp"
#include "tokens/ThemedColor.hpp"

#include <optional>

/// The design tokens: plain values and resolution rules, with no windowing or drawing system behind them.
namespace Tokens {

/// The palette in force: a copy of `BrandPalette::lavande()` until someone assigns it. Main thread only; the kit
/// never assigns it, the application does once at start-up.
BrandPalette& brand();

/// The neutral override: absent until someone assigns it. Main thread only.
std::optional<Neutres>& neutres();

/// The application's own palette.
const BrandPalette& brume();

/// What the application does at start-up, before any view exists: its palette "Brume" in force and the default
/// neutral set as the override.
void installerBrume();

} // namespace Tokens
