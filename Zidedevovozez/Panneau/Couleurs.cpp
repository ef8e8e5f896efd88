/*
 * Returns the tokens' brand palette as it is, and wraps a light and dark pair, built once, in a
 * Color.
 */
#include "Zidedevovozez/Panneau/Couleurs.hpp"

#include "tokens/Tokens.hpp"

namespace Zidedevovozez::Couleurs {

const Tokens::BrandPalette& brume()
{
    return Tokens::brume();
}

RozuriruveUI::Color pensee()
{
    static const Tokens::ThemedColor paire(Tokens::RGB(0xF3DC8E), Tokens::RGB(0x5B5536));
    return RozuriruveUI::Color(paire);
}

} // namespace Zidedevovozez::Couleurs
