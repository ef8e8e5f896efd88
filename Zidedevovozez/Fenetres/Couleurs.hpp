#pragma once

#include "RozuriruveUI/Color.hpp"
#include "tokens/RGB.hpp"

#include <QColor>
#include <cstdint>

namespace Zidedevovozez::Couleurs {

/// The mascot's own colours, the same under both appearances: its body's gradient (also the genie's jelly, so
/// that a pour looks made of the mascot's stuff) and its eyes, as 0xRRGGBB values.
inline constexpr std::uint32_t bleu = 0xA9C6EE;
inline constexpr std::uint32_t lavande = 0xCFC6F0;
inline constexpr std::uint32_t peche = 0xF3CDB8;
inline constexpr std::uint32_t yeux = 0x1E2B45;

/// The notch's black, under both appearances, as the hardware's would be: the virtual notch and the wing.
inline constexpr std::uint32_t encoche = 0x000000;

/// Where the three colours stand along the gradient.
inline constexpr double arretBleu = 0;
inline constexpr double arretLavande = 0.55;
inline constexpr double arretPeche = 1.0;

/// One of the values above as an opaque sRGB colour, or with `opacite`.
inline QColor qt(std::uint32_t valeur, double opacite = 1)
{
    return RozuriruveUI::couleurQt(Tokens::RGB(valeur, opacite));
}

} // namespace Zidedevovozez::Couleurs
