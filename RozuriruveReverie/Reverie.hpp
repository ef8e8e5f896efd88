#pragma once

#include "RozuriruveUI/Color.hpp"

#include <cstdint>
#include <filesystem>

/// The sky layer's eight colours: fixed light and dark pairs that read neither the palette nor the neutral
/// override.
namespace RozuriruveReverie::Reverie {

using RozuriruveUI::Color;

/// An appearance-following colour from two 0xRRGGBB values, light first (bits above the low 24 ignored, alpha 1).
Color couleur(std::uint32_t clair, std::uint32_t sombre);

Color encre();     ///< ink: primary text, strokes
Color ardoise();   ///< soft ink: secondary text
Color nuage();     ///< mist
Color neige();     ///< page background
Color papier();    ///< card and bar surface, outlined pill fill
Color filet();     ///< sunken surface
Color action();    ///< fill of a full pill and of the selected tab
Color surAction(); ///< text on a full pill

/// The names the panel's content uses for the same colours.
inline Color fond()
{
    return neige();
}
inline Color surface()
{
    return papier();
}
inline Color surfaceCreuse()
{
    return filet();
}
inline Color encreDouce()
{
    return ardoise();
}
inline Color pilule()
{
    return action();
}
inline Color surPilule()
{
    return surAction();
}

/// This layer's bundle, "Rozuriruve_RozuriruveReverie.bundle", located once on first use (fatal when missing).
const std::filesystem::path& bundle();

} // namespace RozuriruveReverie::Reverie
