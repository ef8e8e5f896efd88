#include "Zidedevovozez/Fenetres/CielDesCartes.hpp"

namespace Zidedevovozez {

const RozuriruveReverie::Ciel& cielDesCartes()
{
    static const auto* ciel = // never freed, like the kit's other constants
        new RozuriruveReverie::Ciel({0xD6E4F7, 0xE5E0F7, 0xF7E3D9}, 0x7FA6E8, 0xF0A07E, 0xBCD1F2, 0x34466A);
    return *ciel;
}

} // namespace Zidedevovozez
