/*
 * Builds the layer's colours from light and dark pairs written here, and locates its bundle. Each
 * call makes a new colour value, while the bundle's path is kept after the first call.
 */
#include "RozuriruveReverie/Reverie.hpp"

#include "RozuriruveUI/Bundle.hpp"
#include "tokens/ThemedColor.hpp"

namespace RozuriruveReverie::Reverie {

Color couleur(std::uint32_t clair, std::uint32_t sombre)
{
    return Color(Tokens::ThemedColor(Tokens::RGB(clair), Tokens::RGB(sombre)));
}

Color encre()
{
    return couleur(0x18191B, 0xEEF0F6);
}
Color ardoise()
{
    return couleur(0x5C5D61, 0xA3A9BA);
}
Color nuage()
{
    return couleur(0xEEF0EE, 0x1D2333);
}
Color neige()
{
    return couleur(0xFAFBFA, 0x0D111C);
}
Color papier()
{
    return couleur(0xFFFFFF, 0x161B28);
}
Color filet()
{
    return couleur(0xEEF0EE, 0x252B3A);
}
Color action()
{
    return couleur(0x18191B, 0xEEF0F6);
}
Color surAction()
{
    return couleur(0xFFFFFF, 0x12141C);
}

const std::filesystem::path& bundle()
{
    // A static local is initialised once even when several threads arrive together, so the search
    // is not repeated.
    static const std::filesystem::path chemin = RozuriruveUI::bundleOuArret("Rozuriruve_RozuriruveReverie");
    return chemin;
}

} // namespace RozuriruveReverie::Reverie
