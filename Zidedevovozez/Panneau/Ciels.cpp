/*
 * Supplies the skies as references to function-local statics, so callers may keep them for the
 * life of the process. The session sky is not defined here but shared with the cards.
 */
#include "Zidedevovozez/Panneau/Ciels.hpp"

#include "Zidedevovozez/Fenetres/CielDesCartes.hpp"

namespace Zidedevovozez::Ciels {

using RozuriruveReverie::Ciel;

const Ciel& seance()
{
    return cielDesCartes();
}

const Ciel& pause()
{
    static const Ciel ciel({0xFBE7D8, 0xF1E2F2, 0xDDE6F7}, 0xF0A07E, 0x7FA6E8, 0xF6CDB4, 0x5E4640);
    return ciel;
}

const Ciel& journee()
{
    // Differs from pause() in the last two colours of the braces and in the second value after
    // them.
    static const Ciel ciel({0xFBE7D8, 0xF6E1EA, 0xE7E2F8}, 0xF0A07E, 0x9D8CF0, 0xF6CDB4, 0x5E4640);
    return ciel;
}

const Ciel& sons()
{
    static const Ciel ciel({0xD5EEE8, 0xD8E7F6, 0xE5E1F8}, 0x5FBFAE, 0x7FA6E8, 0xB4E0D6, 0x2F5250);
    return ciel;
}

const Ciel& reglages()
{
    static const Ciel ciel({0xEEEFEC, 0xF2F3F1, 0xF4F4F3}, 0x8CA0B9, 0x7FA6E8, 0xCBD2CE, 0x3E4859);
    return ciel;
}

} // namespace Zidedevovozez::Ciels
