#pragma once

#include "RozuriruveUI/Color.hpp"
#include "tokens/BrandPalette.hpp"

/// The application's own colours, beside the kit's.
namespace Zidedevovozez::Couleurs {

/// The application's brand palette "Brume" (deep 0x1E2B45, whisper 0xE3ECFA, accent 0x8AAEE0, dark panel 0x18233A,
/// dark surface 0x2A3A58, no dark canvas nor dark muted text): the tokens' own value, which the start-up
/// installs as the kit's current palette.
const Tokens::BrandPalette& brume();

/// The colour of thoughts: 0xF3DC8E in the light appearance, 0x5B5536 in the dark one, resolved at each paint.
RozuriruveUI::Color pensee();

} // namespace Zidedevovozez::Couleurs
