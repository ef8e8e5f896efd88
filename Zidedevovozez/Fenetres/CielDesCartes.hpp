#pragma once

#include "RozuriruveReverie/Ciel.hpp"

namespace Zidedevovozez {

/// The sky of the session panel's framed cards, also behind the breathing card: a pale blue, lavender and peach
/// day, a blue and a coral glow by night, and a flat blue (0xBCD1F2 light, 0x34466A dark). Made once.
const RozuriruveReverie::Ciel& cielDesCartes();

} // namespace Zidedevovozez
